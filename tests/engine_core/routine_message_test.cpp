/*
 * Runs coroutines on components of a World and checks when they start, resume and end, then sends
 * messages to objects by operation name. StartRoutine runs a body at once up to its first
 * co_await; what follows runs inside World::Step, one frame a call, so the expected values can be
 * worked out by counting steps. Routines that report do so through references to locals of the
 * test, which must outlive the last resume.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace tf {
namespace {

class Host : public Component {};

Routine WaitOneSecond(int& framesAtEnd, World& world) {
  co_await Seconds{1.f};
  framesAtEnd = static_cast<int>(world.GetTime().frameCount);
}

// With a step of 1/60 s, a time scale of 2 adds 1/30 s a frame, so one second is complete at frame
// 30. The check after 29 steps catches a wait that ends early.
TEST(Routines, SecondsFollowTheTimeScale) {
  World world;
  world.GetTime().timeScale = 2.f;
  auto& host = world.CreateObject("h").AddComponent<Host>();
  int endFrame = -1;
  host.StartRoutine(WaitOneSecond(endFrame, world));
  for (int i = 0; i < 29; ++i) world.Step();
  EXPECT_EQ(endFrame, -1);
  world.Step();
  EXPECT_EQ(endFrame, 30);
}

// Has no end of its own, so whatever ends it must come from outside; the tests of stopping rely on
// that.
Routine Counter(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST(Routines, RunAtOnceThenOncePerFrame) {
  World world;
  auto& host = world.CreateObject("h").AddComponent<Host>();
  int ticks = 0;
  host.StartRoutine(Counter(ticks));
  EXPECT_EQ(ticks, 1);
  world.Step();
  world.Step();
  EXPECT_EQ(ticks, 3);
}

struct EndCase {
  const char* name;
  void (*end)(World&, Object&, Host&);
};

class RoutineEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineEnds, WithItsOwner) {
  World world;
  Object& o = world.CreateObject("h");
  auto& host = o.AddComponent<Host>();
  int ticks = 0;
  const RoutineId id = host.StartRoutine(Counter(ticks));
  world.Step();
  // Neither o nor host is used after this call, because two of the cases destroy one of them.
  GetParam().end(world, o, host);
  world.Step();
  // Sampled one step after the end, so an end that takes effect during that step still passes; the
  // two steps that follow must add nothing.
  const int after = ticks;
  world.Step();
  world.Step();
  EXPECT_EQ(ticks, after);
  EXPECT_FALSE(world.Routines().Running(id));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineEnds,
    ::testing::Values(EndCase{"DestroyComponent", [](World& w, Object&, Host& h) { w.Destroy(h); }},
                      EndCase{"DestroyObject", [](World& w, Object& o, Host&) { w.Destroy(o); }},
                      EndCase{"Deactivate", [](World&, Object& o, Host&) { o.SetActive(false); }},
                      EndCase{"StopAll", [](World&, Object&, Host& h) { h.StopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

Routine Inner(std::vector<int>& trace) {
  trace.push_back(1);
  co_await NextFrame{};
  trace.push_back(2);
}

Routine Outer(std::vector<int>& trace, bool& flag) {
  // Inner starts within the same StartRoutine call, which gives {1}. On the first step it resumes,
  // adds 2 and finishes, and Outer goes on in that same step to add 3 and wait on the flag.
  co_await Inner(trace);
  trace.push_back(3);
  co_await Until{[&] { return flag; }};
  trace.push_back(4);
}

TEST(Routines, NestedRoutineAndUntil) {
  World world;
  auto& host = world.CreateObject("h").AddComponent<Host>();
  std::vector<int> trace;
  bool flag = false;
  const RoutineId outer = host.StartRoutine(Outer(trace, flag));
  EXPECT_EQ(trace, (std::vector<int>{1}));
  world.Step();
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3}));
  world.Step();
  EXPECT_EQ(trace.size(), 3u);
  flag = true;
  world.Step();
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(world.Routines().Running(outer));
}

Routine WaitOther(RoutineId other, bool& done) {
  co_await WaitRoutine{other};
  done = true;
}

TEST(Routines, WaitForAnotherRoutineAndStopIt) {
  World world;
  auto& host = world.CreateObject("h").AddComponent<Host>();
  int ticks = 0;
  bool done = false;
  // The counter cannot finish by itself, so done turns true because of StopRoutine: a stopped
  // routine counts as over for one that waits on it.
  const RoutineId counter = host.StartRoutine(Counter(ticks));
  host.StartRoutine(WaitOther(counter, done));
  world.Step();
  EXPECT_FALSE(done);
  host.StopRoutine(counter);
  world.Step();
  EXPECT_TRUE(done);
}

Routine Throws() {
  // Suspends first, so the throw happens inside World::Step and not in the StartRoutine call.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
  ScopedLogCapture log;
  World world;
  auto& host = world.CreateObject("thrower").AddComponent<Host>();
  host.StartRoutine(Throws());
  world.Step();
  EXPECT_TRUE(log->Contains("thrower: routine: boom"));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// Messages by operation name reach every component that offers the operation.
class Listener : public Component {
 public:
  static const TypeInfo& Info() {
    static const TypeInfo info = [] {
      TypeInfo t;
      t.name = "Listener";
      // The cast holds because Type() below hands out this table for Listener objects.
      t.operations.push_back({"FinishedLevel", ArgKind::None, [](Component& c, const Arg&) {
                                static_cast<Listener&>(c).finished++;
                              }});
      t.operations.push_back({"SetCount", ArgKind::Int, [](Component& c, const Arg& a) {
                                static_cast<Listener&>(c).finished = std::get<int32_t>(a);
                              }});
      return t;
    }();
    return info;
  }
  const TypeInfo* Type() const override { return &Info(); }
  int finished = 0;
};

TEST(Messages, ReachEveryComponentThatOffersTheOperation) {
  World world;
  Object& o = world.CreateObject("player");
  auto& a = o.AddComponent<Listener>();
  auto& b = o.AddComponent<Listener>();
  // Offers neither operation, so the counts of 2 below show that it is passed over.
  o.AddComponent<Host>();
  EXPECT_EQ(o.SendMessage("FinishedLevel"), 2);
  EXPECT_EQ(a.finished, 1);
  EXPECT_EQ(b.finished, 1);
  EXPECT_EQ(o.SendMessage("SetCount", Arg{int32_t{7}}), 2);
  EXPECT_EQ(a.finished, 7);
  EXPECT_EQ(o.SendMessage("Nobody"), 0);
}

}  // namespace
}  // namespace tf
