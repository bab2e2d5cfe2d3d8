// Transitions: triggers, exit times, any-state transitions and parameter conditions, each case
// a small controller driven frame by frame.
#include <sstream>
#include <vector>

#include "tests/engine_animation/animator_fixture.h"

namespace tf::test {
namespace {

// One frame of a case. `before` runs first: "trigger X", "reset X", "bool X 1", "float X 0.5",
// "int X 3", and checks "is X 1" (bool or trigger), "time 0.25" (normalised time), separated
// by ';'. Then a frame of `seconds` (none when 0), then the playing state must be `expect`.
struct Step {
  const char* before;
  float seconds;
  const char* expect;
};

// One controller and the script played on it. The steps share one animator, so state, elapsed time
// and parameters carry over from each step to the next; changing the seconds of one step shifts
// the times that later steps rely on.
struct TransitionCase {
  const char* name;
  const char* controller;
  std::vector<Step> steps;
};

// Splits the text at ';' and each piece at white space into a verb, a parameter name and a number.
// Commands run from left to right, so a check sees what the commands before it have set but
// nothing after it: "time 0.25; trigger Hit" reads the time first and then sets the trigger.
// `where` only labels failures.
void RunCommands(Animator& a, const std::string& text, const std::string& where) {
  std::stringstream all(text);
  std::string command;
  while (std::getline(all, command, ';')) {
    std::stringstream in(command);
    std::string verb, param;
    // The zero stays when a command has no third word: in "trigger Hop" the stream is already at
    // its end after "Hop", and the read leaves the number untouched.
    double value = 0.0;
    in >> verb >> param >> value;
    // An empty text does not get this far, as getline fails at once. This skips a blank piece,
    // such as one left by a doubled ';'.
    if (verb.empty()) continue;
    if (verb == "trigger") {
      a.SetTrigger(param);
    } else if (verb == "reset") {
      a.ResetTrigger(param);
    } else if (verb == "bool") {
      a.SetBool(param, value != 0.0);
    } else if (verb == "float") {
      a.SetFloat(param, static_cast<float>(value));
    } else if (verb == "int") {
      a.SetInteger(param, static_cast<int32_t>(value));
    } else if (verb == "is") {
      // GetBool reads triggers as well as bools, so "is Jump 1" shows a trigger still waiting and
      // "is Jump 0" one that a transition has used or a reset has cleared.
      EXPECT_EQ(a.GetBool(param), value != 0.0) << where << ": " << command;
    } else if (verb == "time") {
      // The number of a "time" command is its second word, so it lands in `param` and is parsed
      // here, while `value` stays 0. std::stof throws if the word is not a number.
      EXPECT_FLOAT_EQ(a.GetNormalizedTime(), std::stof(param)) << where << ": " << command;
    } else {
      // FAIL returns from this function, which therefore has to return void. The rest of this
      // step's commands are skipped, but the calling test goes on with its frame.
      FAIL() << "unknown command " << command;
    }
  }
}

class Transitions : public AnimatorScene, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, PlayStatesInOrder) {
  const TransitionCase& c = GetParam();
  // The default state plays as soon as the controller is in use, before any frame:
  // DefaultStateIsTheNamedOne expects Kneel after a step of 0 seconds.
  Use(c.controller);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    // Failures inside RunCommands are reported at the helper's own lines, so the step number is
    // needed to find the step that failed.
    const std::string where = "step " + std::to_string(i);
    // Comes before the frame so that the transitions of this same frame already see the new
    // parameters.
    RunCommands(animator, s.before, where);
    // Zero seconds means no frame at all, not a frame of no length. Such a step checks what the
    // last frame left behind without giving a transition the chance to run.
    if (s.seconds > 0.f) Frame(s.seconds);
    // A frame that takes a transition leaves the new state at time 0 and carries nothing over.
    // Jump, 0.5 s long, is entered in a frame of 0.125 s, then needs two full frames of 0.25 s to
    // reach its exit time.
    EXPECT_EQ(State(), s.expect) << where;
  }
  // The message is evaluated only when the check fails, so front() is not called while the log is
  // empty.
  EXPECT_TRUE(log->Lines().empty()) << log->Texts().front();
}

// Lengths and frame times are powers of two, so that exit times land exactly.
const TransitionCase kCases[] = {
    {"TriggerIsConsumedOnce",
     R"({"parameters": [{"name": "Jump", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle", "loop": true}, {"name": "Jump", "length": 0.5}],
                     "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
                                     {"from": "Jump", "to": "Idle", "exitTime": 1}]}]})",
     {{"", 0.125f, "Idle"},
      {"trigger Jump; is Jump 1", 0.125f, "Jump"},
      {"is Jump 0", 0.25f, "Jump"},
      {"", 0.25f, "Idle"},
      {"", 0.25f, "Idle"}}},
    {"TriggerStaysSetUntilATransitionUsesIt",
     R"({"parameters": [{"name": "Go", "type": "bool"}, {"name": "Hop", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Ready"}, {"name": "Hop"}],
                     "transitions": [{"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Go", "equals": true}]},
                                     {"from": "Ready", "to": "Hop", "conditions": [{"parameter": "Hop"}]}]}]})",
     {{"trigger Hop", 0.125f, "Idle"},
      {"", 0.125f, "Idle"},
      {"is Hop 1; bool Go 1", 0.125f, "Ready"},
      {"", 0.125f, "Hop"},
      {"is Hop 0", 0.f, "Hop"}}},
    {"ResetTriggerCancelsIt",
     R"({"parameters": [{"name": "Jump", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Jump"}],
                     "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]}]}]})",
     {{"trigger Jump; reset Jump; is Jump 0", 0.125f, "Idle"}, {"trigger Jump", 0.125f, "Jump"}}},
    {"ExitTimeOfAOneShotState",
     R"({"layers": [{"states": [{"name": "Walk", "length": 1}, {"name": "Idle"}],
                     "transitions": [{"from": "Walk", "to": "Idle", "exitTime": 0.75}]}]})",
     {{"", 0.5f, "Walk"}, {"", 0.125f, "Walk"}, {"", 0.125f, "Idle"}}},
    {"OneShotExitTimeWaitsForItsCondition",
     R"({"parameters": [{"name": "Stop", "type": "bool"}],
         "layers": [{"states": [{"name": "Walk", "length": 1}, {"name": "Idle"}],
                     "transitions": [{"from": "Walk", "to": "Idle", "exitTime": 0.5,
                                      "conditions": [{"parameter": "Stop", "equals": true}]}]}]})",
     {{"", 0.75f, "Walk"}, {"", 0.5f, "Walk"}, {"bool Stop 1", 0.125f, "Idle"}}},
    {"LoopingExitTimeComesOncePerLoop",
     R"({"parameters": [{"name": "Stop", "type": "bool"}],
         "layers": [{"states": [{"name": "Spin", "length": 1, "loop": true}, {"name": "Idle"}],
                     "transitions": [{"from": "Spin", "to": "Idle", "exitTime": 0.5,
                                      "conditions": [{"parameter": "Stop", "equals": true}]}]}]})",
     {{"", 0.25f, "Spin"},
      {"", 0.5f, "Spin"},
      {"bool Stop 1", 0.25f, "Spin"},
      {"", 0.25f, "Spin"},
      {"", 0.25f, "Idle"}}},
    {"AnyStateTriggerLeavesWhicheverStatePlays",
     R"({"parameters": [{"name": "Walking", "type": "bool"}, {"name": "Scared", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Walk", "loop": true}, {"name": "Scared", "length": 0.5}],
                     "transitions": [
                       {"from": "*", "to": "Scared", "conditions": [{"parameter": "Scared"}]},
                       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "equals": true}]},
                       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "equals": false}]},
                       {"from": "Scared", "to": "Idle", "exitTime": 1}]}]})",
     {{"bool Walking 1", 0.125f, "Walk"},
      {"trigger Scared", 0.125f, "Scared"},
      {"bool Walking 0; is Scared 0", 0.5f, "Idle"},
      {"trigger Scared", 0.125f, "Scared"}}},
    {"AnyStateDoesNotRestartItsOwnTarget",
     R"({"parameters": [{"name": "Hurt", "type": "bool"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Hurt", "length": 1, "loop": true}],
                     "transitions": [{"from": "*", "to": "Hurt", "conditions": [{"parameter": "Hurt", "equals": true}]}]}]})",
     {{"bool Hurt 1", 0.125f, "Hurt"}, {"", 0.25f, "Hurt"}, {"", 0.25f, "Hurt"}, {"time 0.5", 0.f, "Hurt"}}},
    {"AnyStateToSelfRestartsTheState",
     R"({"parameters": [{"name": "Hit", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Hit", "length": 1}],
                     "transitions": [{"from": "*", "to": "Hit", "toSelf": true, "conditions": [{"parameter": "Hit"}]}]}]})",
     {{"trigger Hit", 0.125f, "Hit"}, {"", 0.25f, "Hit"}, {"time 0.25; trigger Hit", 0.125f, "Hit"}, {"time 0", 0.f, "Hit"}}},
    {"AnyStateComesBeforeTheStatesOwn",
     R"({"parameters": [{"name": "Go", "type": "bool"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Fall"}],
                     "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "equals": true}]},
                                     {"from": "*", "to": "Fall", "conditions": [{"parameter": "Go", "equals": true}]}]}]})",
     {{"bool Go 1", 0.125f, "Fall"}}},
    {"OneTransitionPerFrame",
     R"({"parameters": [{"name": "Go", "type": "bool"}],
         "layers": [{"states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
                     "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "equals": true}]},
                                     {"from": "B", "to": "C", "conditions": [{"parameter": "Go", "equals": true}]}]}]})",
     {{"bool Go 1", 0.125f, "B"}, {"", 0.125f, "C"}}},
    {"DefaultStateIsTheNamedOne",
     R"({"layers": [{"defaultState": "Kneel", "states": [{"name": "Idle"}, {"name": "Kneel", "length": 0.5}],
                     "transitions": [{"from": "Kneel", "to": "Idle", "exitTime": 1}]}]})",
     {{"", 0.f, "Kneel"}, {"", 0.25f, "Kneel"}, {"", 0.25f, "Idle"}}},
    {"FloatAndIntComparisons",
     R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Three"}, {"name": "Many"}, {"name": "Few"}],
                     "transitions": [
                       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
                       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.25}]},
                       {"from": "Idle", "to": "Three", "conditions": [{"parameter": "Count", "equals": 3}]},
                       {"from": "Three", "to": "Many", "conditions": [{"parameter": "Count", "greater": 5}]},
                       {"from": "Many", "to": "Few", "conditions": [{"parameter": "Count", "less": 0}]}]}]})",
     {{"float Speed 0.5", 0.125f, "Idle"},
      {"float Speed 0.75", 0.125f, "Run"},
      {"float Speed 0.25", 0.125f, "Run"},
      {"float Speed 0.125", 0.125f, "Idle"},
      {"int Count 2", 0.125f, "Idle"},
      {"int Count 3", 0.125f, "Three"},
      {"int Count 5", 0.125f, "Three"},
      {"int Count 6", 0.125f, "Many"},
      {"int Count 0", 0.125f, "Many"},
      {"int Count -1", 0.125f, "Few"}}},
    {"AllConditionsMustHold",
     R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "B", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}, {"name": "Both"}],
                     "transitions": [{"from": "Idle", "to": "Both",
                                      "conditions": [{"parameter": "A", "equals": true}, {"parameter": "B"}]}]}]})",
     {{"trigger B", 0.125f, "Idle"}, {"is B 1; bool A 1", 0.125f, "Both"}, {"is B 0", 0.f, "Both"}}},
};

// Names each test after its case, as in Cases/Transitions.PlayStatesInOrder/OneTransitionPerFrame.
// GoogleTest wants these names unique and made of letters, digits and underscores, so a case name
// must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Transitions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Layers run side by side; each has its own state and time.
TEST_F(AnimatorScene, LayersPlayIndependently) {
  // Parameters belong to the whole controller, but only Arms has a transition that uses Wave, so
  // Body should stay in Idle while Arms moves.
  Use(R"({"parameters": [{"name": "Wave", "type": "trigger"}],
          "layers": [{"name": "Body", "states": [{"name": "Idle", "loop": true}]},
                     {"name": "Arms", "states": [{"name": "Rest"}, {"name": "Wave", "length": 0.5}],
                      "transitions": [{"from": "Rest", "to": "Wave", "conditions": [{"parameter": "Wave"}]},
                                      {"from": "Wave", "to": "Rest", "exitTime": 1}]}]})");
  animator.SetTrigger("Wave");
  Frame(0.125f);
  EXPECT_EQ(State(0), "Idle");
  EXPECT_EQ(State(1), "Wave");
  // The qualified name has to match in both parts: layer 1 is playing Wave, yet "Body.Wave" is
  // refused below because that layer is called Arms.
  EXPECT_TRUE(animator.IsName("Arms.Wave", 1));
  EXPECT_FALSE(animator.IsName("Body.Wave", 1));
  // Wave was entered at time 0 in the frame before, so these 0.5 s bring it exactly to its end and
  // exit time 1 sends it back to Rest.
  Frame(0.5f);
  EXPECT_EQ(State(1), "Rest");
  // Body has run through both frames, 0.125 + 0.5 = 0.625. Idle gives no length, and the result
  // shows that it then counts as one second long.
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(0), 0.625f);
  EXPECT_EQ(State(2), "");  // no such layer
}

// Speed scales the animator's clock, and so does the game's time scale.
TEST_F(AnimatorScene, SpeedAndTimeScaleScaleProgress) {
  Use(R"({"layers": [{"states": [{"name": "Idle", "length": 1, "loop": true}]}]})");
  struct Case {
    // The expected time is 0.25 * speed * timeScale, but not below 0: a speed of -1 holds the
    // state at its start instead of running it backwards.
    float speed, timeScale, expected;
  };
  const Case cases[] = {{1.f, 1.f, 0.25f}, {2.f, 1.f, 0.5f}, {1.f, 0.5f, 0.125f}, {0.f, 1.f, 0.f}, {-1.f, 1.f, 0.f}};
  for (const Case& c : cases) {
    // Restarts the state at time 0. Without this the cases would add up, and the second would read
    // 0.25 + 0.5 = 0.75 instead of 0.5.
    animator.Play("Idle");
    animator.speed = c.speed;
    // Each case sets both factors, because the animator and the world are shared and would
    // otherwise keep the values of the case before.
    world.GetTime().timeScale = c.timeScale;
    Frame(0.25f);
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), c.expected) << "speed " << c.speed << " scale " << c.timeScale;
  }
}

}  // namespace
}  // namespace tf::test
