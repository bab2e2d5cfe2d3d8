// Animation events: once per pass through a state, once per loop in a looping state, calling
// the named operation on the animator's object.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine_animation/animator_fixture.h"

namespace tf {
namespace test {
namespace {

// Receives the events in these tests; notes the frame each one arrived in.
class EventProbe : public Component {
  TF_COMPONENT(EventProbe)
 public:
  void Footstep() { calls.push_back(fmt::format("Footstep@{}", GetWorld().GetTime().frameCount)); }
  void Hit(float strength) { calls.push_back(fmt::format("Hit {}", strength)); }
  void Say(const std::string& line) { calls.push_back("Say " + line); }
  void Count(int32_t n) { calls.push_back(fmt::format("Count {}", n)); }
  std::vector<std::string> calls;
};

}  // namespace

TF_REGISTER_COMPONENT(EventProbe) {
  type.Op("Footstep", &EventProbe::Footstep)
      .Op("Hit", &EventProbe::Hit)
      .Op("Say", &EventProbe::Say)
      .Op("Count", &EventProbe::Count);
}

namespace {

struct EventCase {
  const char* name;
  bool loop;
  float eventTime;
  bool leaveAtEnd;  // a transition out at exit time 1, taken in the frame the state ends
  float frameSeconds;
  int frames;
  std::vector<std::string> expected;
};

class Events : public AnimatorScene, public ::testing::WithParamInterface<EventCase> {
 protected:
  EventProbe& probe = object.AddComponent<EventProbe>();
};

TEST_P(Events, FireOncePerPassOrLoop) {
  const EventCase& c = GetParam();
  const std::string leave = c.leaveAtEnd ? R"(, "transitions": [{"from": "Act", "to": "Done", "exitTime": 1}])" : "";
  Use(fmt::format(R"({{"layers": [{{"states": [
        {{"name": "Act", "length": 1, "loop": {}, "events": [{{"time": {}, "call": "Footstep"}}]}},
        {{"name": "Done"}}]{}}}]}})",
                  c.loop, c.eventTime, leave));
  Frames(c.frames, c.frameSeconds);
  EXPECT_EQ(probe.calls, c.expected);
}

// Frames count from 1; each lasts frameSeconds of a one-second state.
const EventCase kEventCases[] = {
    {"OneShotMidway", false, 0.5f, false, 0.25f, 12, {"Footstep@2"}},
    {"OneShotAtStart", false, 0.f, false, 0.25f, 12, {"Footstep@1"}},
    {"OneShotAtEnd", false, 1.f, false, 0.25f, 12, {"Footstep@4"}},
    {"OneShotAtEndAsItLeaves", false, 1.f, true, 0.25f, 12, {"Footstep@4"}},
    {"LoopMidway", true, 0.5f, false, 0.25f, 12, {"Footstep@2", "Footstep@6", "Footstep@10"}},
    {"LoopAtStartFiresOnEntryAndEachLoop", true, 0.f, false, 0.25f, 12,
     {"Footstep@1", "Footstep@4", "Footstep@8", "Footstep@12"}},
    {"LoopAtEnd", true, 1.f, false, 0.25f, 12, {"Footstep@4", "Footstep@8", "Footstep@12"}},
    {"LongFramesFireEveryLoopThey Span", true, 0.5f, false, 2.5f, 2,
     {"Footstep@1", "Footstep@1", "Footstep@1", "Footstep@2", "Footstep@2"}},
    // A hitch over a hundred loops does bounded work: only the last loops' events fire.
    {"HugeFrameFiresOnlyTheLastLoops", true, 0.5f, false, 100.f, 1,
     {"Footstep@1", "Footstep@1", "Footstep@1", "Footstep@1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Events, ::testing::ValuesIn(kEventCases), [](const auto& info) {
  std::string n = info.param.name;
  n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
  return n;
});

class EventScene : public AnimatorScene {
 protected:
  EventProbe& probe = object.AddComponent<EventProbe>();
};

// Each new pass through a state fires its events again.
TEST_F(EventScene, EveryPassThroughTheStateFiresAgain) {
  Use(R"({"parameters": [{"name": "Go", "type": "trigger"}],
          "layers": [{"states": [{"name": "Idle"},
                                 {"name": "Act", "length": 0.5, "events": [{"time": 0.5, "call": "Footstep"}]}],
                      "transitions": [{"from": "Idle", "to": "Act", "conditions": [{"parameter": "Go"}]},
                                      {"from": "Act", "to": "Idle", "exitTime": 1}]}]})");
  for (int pass = 0; pass < 2; ++pass) {
    animator.SetTrigger("Go");
    Frames(8, 0.125f);
  }
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Footstep@3", "Footstep@11"}));
}

// The argument reaches the operation as the type it takes.
TEST_F(EventScene, ArgumentsArriveAsTheReceiverTakesThem) {
  Use(R"({"layers": [{"states": [{"name": "Act", "events": [
          {"time": 0.1, "call": "Hit", "arg": 2},
          {"time": 0.2, "call": "Hit", "arg": 0.5},
          {"time": 0.3, "call": "Say", "arg": "boo"},
          {"time": 0.4, "call": "Count", "arg": 3.0}]}]}]})");
  Frame(0.5f);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit 2", "Hit 0.5", "Say boo", "Count 3"}));
}

TEST_F(EventScene, EventWithoutReceiverIsLoggedOnce) {
  Use(R"({"layers": [{"states": [{"name": "Idle", "length": 0.5, "loop": true,
          "events": [{"time": 0.5, "call": "Nobody"}]}]}]})");
  Frames(10, 0.25f);
  EXPECT_EQ(log->Count("hero: animation event 'Nobody' of state 'Idle' in test.json has no receiver"), 1u);
}

}  // namespace
}  // namespace test
}  // namespace tf
