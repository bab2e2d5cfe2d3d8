// When tweens start, update and complete, and what they write on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "fakes.h"

namespace tf {
namespace {

using test::kStep;
using test::Advance;

// ---- callback order with delays ----

struct OrderCase {
  float delay;
  float duration;
  // Frames are counted from 1 and last kStep, a quarter second, so frame n ends at n * 0.25 s.
  int startFrame;
  int completeFrame;
};

class CallbackOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CallbackOrder, StartOnFirstUpdateAfterDelayThenUpdatesThenComplete) {
  const OrderCase c = GetParam();
  World world;
  Object& o = world.CreateObject("o");
  std::vector<std::string> events;
  // Tags each event with the frame it fired in, so one comparison of the lists checks both the
  // order and the timing.
  auto note = [&](const char* what) {
    events.push_back(std::string(what) + "@" + std::to_string(world.GetTime().frameCount));
  };
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, c.duration)
                .SetDelay(c.delay)
                .OnStart([&] { note("start"); })
                .OnUpdate([&] { note("update"); })
                .OnComplete([&] { note("complete"); });
  EXPECT_TRUE(events.empty()) << "nothing may fire at creation";
  EXPECT_FALSE(t.IsStarted());
  // Twelve frames, well past the last completion in the cases, which is frame 6. Anything fired
  // after completion would show up as an extra event.
  Advance(world, 3.f);

  std::vector<std::string> expected{"start@" + std::to_string(c.startFrame)};
  // Both ends are included: the starting frame writes right after its start event, and the
  // completing frame writes before its complete event.
  for (int f = c.startFrame; f <= c.completeFrame; ++f) {
    // A frame whose time is all spent in the delay writes nothing; the starting frame does.
    expected.push_back("update@" + std::to_string(f));
  }
  expected.push_back("complete@" + std::to_string(c.completeFrame));
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.f);
}

// Time left over when a delay runs out goes to the tween. With a 0.3 s delay and 0.5 s duration,
// frame 2 ends at 0.5 s and so starts the tween with 0.2 s already played; the end at 0.8 s falls
// in frame 4. A delay that ends exactly with a frame, as 0.25 s does with frame 1, starts in that
// frame.
INSTANTIATE_TEST_SUITE_P(Delays, CallbackOrder,
                         ::testing::Values(OrderCase{0.f, 1.f, 1, 4},     // no delay: the first frame
                                           OrderCase{0.5f, 1.f, 2, 6},    // starts as the delay runs out
                                           OrderCase{0.25f, 0.5f, 1, 3},  //
                                           OrderCase{0.3f, 0.5f, 2, 4},   // the rest of the frame counts
                                           OrderCase{0.f, 0.f, 1, 1},     // no duration: all in one update
                                           OrderCase{0.75f, 0.f, 3, 3}));

// A rock's slide: the code that starts the tween must still see "not busy" when its call returns.
class Pusher : public Component {
 public:
  void Update() override {
    // Makes the slide once; without the flag each frame would start another tween on the same
    // object.
    if (pushed) return;
    pushed = true;
    // Both callbacks capture this component, so it has to outlive the tween.
    Tweens::Move(GetWorld(), GetObject(), {1.f, 0.f, 0.f}, 0.5f).OnStart([this] { busy = true; }).OnComplete([this] {
      busy = false;
    });
    // Copied straight after the tween is made, before the tween phase can run, to record what the
    // calling code would see.
    busyWhenCallReturned = busy;
  }
  bool pushed = false;
  bool busy = false;
  // Starts as true, so the test also fails if Update did not run at all.
  bool busyWhenCallReturned = true;
};

TEST(TweenStart, BeginsInTheTweenPhaseOfTheFrameThatMadeIt) {
  World world;
  auto& pusher = world.CreateObject("rock").AddComponent<Pusher>();
  // One step covers both phases: the component's Update makes the tween, then the tween update
  // starts it.
  world.Step(kStep);
  EXPECT_FALSE(pusher.busyWhenCallReturned);
  EXPECT_TRUE(pusher.busy) << "the start fires in the same frame's tween update";
  Advance(world, 0.5f);
  EXPECT_FALSE(pusher.busy);
}

// Kills the tween between its creation and the first step. Neither the start callback nor a write
// to the position may follow, even after time enough for the whole move.
TEST(TweenStart, KilledBeforeItsFirstUpdateNeverStarts) {
  World world;
  Object& o = world.CreateObject("o");
  bool started = false;
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f).OnStart([&] { started = true; });
  t.Kill();
  Advance(world, 2.f);
  EXPECT_FALSE(started);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.f));
}

// ---- every kind of value ----

struct Scene {
  explicit Scene(World& w)
      : world(w),
        parent(w.CreateObject("parent")),
        object(w.CreateObject("object", &parent)),
        image(object.AddComponent<test::FakeImage>()),
        source(object.AddComponent<test::FakeSource>()),
        camera(object.AddComponent<test::FakeCamera>()),
        renderer(object.AddComponent<test::FakeRenderer>()) {
    // Parent and child offsets differ on purpose, so world and local values cannot be mixed up.
    // The object's world position is (11, 5, 0) and its local one (1, 0, 0), which are the start
    // values in the cases for the four moves.
    parent.GetTransform().SetPosition({10.f, 5.f, 0.f});
    object.GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
  }
  // Members are initialised in the order declared here, whatever the initialiser list says. The
  // object needs the parent, and the components need the object, so keep that order.
  World& world;
  Object& parent;
  Object& object;
  test::FakeImage& image;
  test::FakeSource& source;
  test::FakeCamera& camera;
  test::FakeRenderer& renderer;
  // Plain variable for the Float case, driven through a getter and a setter without a component.
  float value = 5.f;
};

struct ValueCase {
  const char* name;
  // Makes the tween with a duration of 1 s, since the test looks at 0.5 s and 1 s. The ease is set
  // by the test.
  std::function<Tween(Scene&)> make;
  // Reads back the single number the tween drives, such as one axis of a vector.
  std::function<float(Scene&)> read;
  float start;
  float end;
};

class TweenValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TweenValues, RunFromStartToEndValue) {
  const ValueCase& c = GetParam();
  World world;
  Scene scene(world);
  // Linear, so that the value at half time is the plain mean of start and end: 13 for a move from
  // 11 to 15.
  Tween t = c.make(scene).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(c.read(scene), c.start) << "nothing moves before the first update";
  Advance(world, 0.5f);
  EXPECT_NEAR(c.read(scene), (c.start + c.end) / 2.f, 1e-4f);
  Advance(world, 0.5f);
  EXPECT_NEAR(c.read(scene), c.end, 1e-5f);
  EXPECT_FALSE(t.IsActive());
}

// Start values come from the scene's transforms or from the fake components' initial state, for
// example 12 for the camera size and 1 for the image's alpha. Changing either means changing the
// start column here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenValues,
    ::testing::Values(
        ValueCase{"Move", [](Scene& s) { return Tweens::Move(s.world, s.object, {15.f, 5.f, 0.f}, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().Position().x; }, 11.f, 15.f},
        ValueCase{"LocalMove", [](Scene& s) { return Tweens::LocalMove(s.world, s.object, {3.f, 0.f, 0.f}, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().LocalPosition().x; }, 1.f, 3.f},
        ValueCase{"MoveY", [](Scene& s) { return Tweens::MoveY(s.world, s.object, 7.f, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().Position().y; }, 5.f, 7.f},
        ValueCase{"LocalMoveY", [](Scene& s) { return Tweens::LocalMoveY(s.world, s.object, -1.f, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().LocalPosition().y; }, 0.f, -1.f},
        ValueCase{"ScaleUniform", [](Scene& s) { return Tweens::Scale(s.world, s.object, 0.01f, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().LocalScale().y; }, 1.f, 0.01f},
        ValueCase{"ScaleVector", [](Scene& s) { return Tweens::Scale(s.world, s.object, Vec3{2.f, 3.f, 4.f}, 1.f); },
                  [](Scene& s) { return s.object.GetTransform().LocalScale().z; }, 1.f, 4.f},
        ValueCase{"Fade", [](Scene& s) { return Tweens::Fade(s.world, s.image, 0.f, 1.f); },
                  [](Scene& s) { return s.image.alpha; }, 1.f, 0.f},
        ValueCase{"FadeFoundOnObject", [](Scene& s) { return Tweens::Fade(s.world, s.object, 0.f, 1.f); },
                  [](Scene& s) { return s.image.alpha; }, 1.f, 0.f},
        ValueCase{"Volume", [](Scene& s) { return Tweens::Volume(s.world, s.source, 0.f, 1.f); },
                  [](Scene& s) { return s.source.volume; }, 1.f, 0.f},
        ValueCase{"OrthoSize", [](Scene& s) { return Tweens::OrthoSize(s.world, s.object, 8.f, 1.f); },
                  [](Scene& s) { return s.camera.size; }, 12.f, 8.f},
        ValueCase{"Tiling", [](Scene& s) { return Tweens::Tiling(s.world, s.renderer, Vec2{1.f, 64.f}, 1.f); },
                  [](Scene& s) { return s.renderer.tiling.y; }, 1.f, 64.f},
        ValueCase{"Float",
                  [](Scene& s) {
                    return Tweens::Float(s.world, [&s] { return s.value; }, [&s](float v) { s.value = v; }, -3.f, 1.f);
                  },
                  [](Scene& s) { return s.value; }, 5.f, -3.f}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(TweenValues, StartValueIsReadWhenTheDelayEnds) {
  World world;
  Object& o = world.CreateObject("o");
  Tweens::Move(world, o, {4.f, 0.f, 0.f}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
  Advance(world, 0.25f);
  o.GetTransform().SetPosition({2.f, 0.f, 0.f});  // moved by something else while waiting
  // The first 0.25 s uses up the delay and the next 0.5 s plays half the move. From the new start
  // of 2 to the end of 4 that is 3; a start read at creation would give 2.
  Advance(world, 0.25f + 0.5f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 3.f);
}

// The relative end is worked out when the delay is over, not at creation. The plate is moved to y
// = 2 while waiting, so it ends at 2 - 0.2 = 1.8; adding to the creation height of 1 would give
// 0.8.
TEST(TweenValues, RelativeEndIsAddedToTheStart) {
  World world;
  Object& plate = world.CreateObject("plate");
  plate.GetTransform().SetPosition({0.f, 1.f, 0.f});
  Tweens::MoveY(world, plate, -0.2f, 0.2f).SetRelative().SetDelay(0.5f);
  Advance(world, 0.25f);
  plate.GetTransform().SetPosition({0.f, 2.f, 0.f});
  Advance(world, 1.f);
  EXPECT_NEAR(plate.GetTransform().Position().y, 1.8f, 1e-6f);
}

TEST(TweenValues, SnappingWritesWholeUnits) {
  World world;
  Object& o = world.CreateObject("o");
  Tweens::Move(world, o, {3.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetSnapping(true);
  const float expected[] = {1.f, 2.f, 2.f, 3.f};  // 0.75, 1.5, 2.25, 3 rounded
  for (float x : expected) {
    // One frame for each entry, so the array must list consecutive frames of kStep.
    world.Step(kStep);
    EXPECT_EQ(o.GetTransform().Position().x, x);
  }
}

// ---- rotations ----

struct RotationCase {
  const char* name;
  RotateMode mode;
  Vec3 fromEuler;
  Vec3 toEuler;
  // Expected orientation at half time. It tells the modes apart, since two of them can end in the
  // same orientation after turning different ways.
  Vec3 halfwayEuler;
  Vec3 endEuler;
};

class Rotations : public ::testing::TestWithParam<RotationCase> {};

float SameOrientation(const Quat& a, const Quat& b) { return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))); }

TEST_P(Rotations, FollowTheirMode) {
  const RotationCase& c = GetParam();
  World world;
  Object& o = world.CreateObject("o");
  o.GetTransform().SetEulerAngles(c.fromEuler);
  Tweens::Rotate(world, o, c.toEuler, 1.f, c.mode).SetEase(Ease::Linear);
  Advance(world, 0.5f);
  EXPECT_GT(SameOrientation(o.GetTransform().Rotation(), QuatFromEulerDegrees(c.halfwayEuler)), 0.9999f);
  Advance(world, 0.5f);
  EXPECT_GT(SameOrientation(o.GetTransform().Rotation(), QuatFromEulerDegrees(c.endEuler)), 0.9999f);
}

// From 0 to 350 degrees the shortest way is -10, so it is at -5 halfway, while the Euler mode goes
// through 175. In the whole-turn case start and end look alike, and only the halfway value of -180
// proves that it turned. In the bridge case y = -330 is the same heading as 30, so x alone turns,
// by 60.
INSTANTIATE_TEST_SUITE_P(
    Modes, Rotations,
    ::testing::Values(
        RotationCase{"ShortestTakesTheShortWay", RotateMode::Shortest, {0, 0, 0}, {0, 350, 0}, {0, -5, 0}, {0, 350, 0}},
        RotationCase{"EulerTurnsThroughTheAngles", RotateMode::Euler, {0, 0, 0}, {0, 350, 0}, {0, 175, 0}, {0, 350, 0}},
        RotationCase{"EulerMakesAWholeTurn", RotateMode::Euler, {0, 0, 0}, {0, -360, 0}, {0, -180, 0}, {0, 0, 0}},
        // A falling bridge: y minus 360 is the same heading, which the shortest way keeps.
        RotationCase{"ShortestIgnoresWholeTurns", RotateMode::Shortest, {0, 30, 0}, {60, 30 - 360, 0}, {30, 30, 0},
                     {60, 30, 0}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(Rotations, IncrementalLoopsKeepAddingTheTurn) {
  World world;
  Object& square = world.CreateObject("square");
  Tweens::Rotate(world, square, {0.f, 90.f, 0.f}, 1.f)
      .SetEase(Ease::Linear)
      .SetLoops(kEndlessLoops, LoopType::Incremental)
      .SetId("Square");
  // Two and a half turns of 90 degrees make 225; one second more adds another 90 and gives 315.
  Advance(world, 2.5f);
  EXPECT_GT(SameOrientation(square.GetTransform().Rotation(), QuatFromEulerDegrees({0.f, 225.f, 0.f})), 0.9999f);
  Advance(world, 1.f);
  EXPECT_GT(SameOrientation(square.GetTransform().Rotation(), QuatFromEulerDegrees({0.f, 315.f, 0.f})), 0.9999f);
}

TEST(Rotations, LocalRotationLeavesTheParentsTurnAlone) {
  World world;
  Object& parent = world.CreateObject("parent");
  Object& child = world.CreateObject("child", &parent);
  parent.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
  Tweens::LocalRotate(world, child, {0.f, 0.f, 45.f}, 0.5f);
  Advance(world, 0.5f);
  // The child is compared in local space and the parent in world space: the child must reach its
  // 45 degrees under a parent turned by 90, and the parent must keep that turn.
  EXPECT_GT(SameOrientation(child.GetTransform().LocalRotation(), QuatFromEulerDegrees({0.f, 0.f, 45.f})), 0.9999f);
  EXPECT_GT(SameOrientation(parent.GetTransform().Rotation(), QuatFromEulerDegrees({0.f, 90.f, 0.f})), 0.9999f);
}

// ---- loops ----

struct LoopCase {
  const char* name;
  LoopType type;
  // Number of plays; 0 is treated as one play, and kEndlessLoops goes on without completing.
  int loops;
  std::vector<std::pair<float, float>> samples;  // (seconds, x)
  // Also decides the number of completions the test expects: none while active, otherwise exactly
  // one.
  bool activeAtLastSample;
};

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, WriteTheExpectedValueOverTime) {
  const LoopCase& c = GetParam();
  World world;
  Object& o = world.CreateObject("o");
  int completions = 0;
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type)
                .OnComplete([&] { ++completions; });
  float now = 0.f;
  for (const auto& [when, x] : c.samples) {
    // Steps by the time since the previous sample, so the samples must be in rising order.
    Advance(world, when - now);
    now = when;
    EXPECT_NEAR(o.GetTransform().Position().x, x, 1e-5f) << "at " << when << " s";
  }
  EXPECT_EQ(t.IsActive(), c.activeAtLastSample);
  EXPECT_EQ(completions, c.activeAtLastSample ? 0 : 1) << "completes once, after the last loop";
}

// With Yoyo every second loop runs back. At 1.25 s the second loop has come back a quarter, to
// 0.75, and two loops end at 0 while three end at 1. In the endless case 5.25 s lies in the sixth
// loop, which runs back, and 40.5 s in one that runs forward. A restarting tween finishes on its
// end value and does not jump back to 0.
INSTANTIATE_TEST_SUITE_P(
    Types, Loops,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, 2, {{0.5f, 0.5f}, {1.25f, 0.25f}, {2.f, 1.f}}, false},
                      LoopCase{"Yoyo", LoopType::Yoyo, 2, {{0.5f, 0.5f}, {1.25f, 0.75f}, {2.f, 0.f}}, false},
                      LoopCase{"YoyoOddCountEndsAtTheEnd", LoopType::Yoyo, 3, {{1.5f, 0.5f}, {3.f, 1.f}}, false},
                      LoopCase{"Incremental", LoopType::Incremental, 3, {{1.5f, 1.5f}, {2.25f, 2.25f}, {3.f, 3.f}}, false},
                      LoopCase{"EndlessYoyo", LoopType::Yoyo, kEndlessLoops, {{5.25f, 0.75f}, {40.5f, 0.5f}}, true},
                      LoopCase{"EndlessIncremental", LoopType::Incremental, kEndlessLoops, {{10.25f, 10.25f}}, true},
                      LoopCase{"ZeroMeansOnce", LoopType::Restart, 0, {{1.f, 1.f}}, false}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(Loops, OneLongFrameCrossesSeveralLoops) {
  World world;
  Object& o = world.CreateObject("o");
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.25f)
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental);
  // 2.125 s at 0.25 s a loop is 8.5 loops, so x is 8.5 with eight loops complete. The loops that
  // passed within the single frame must all be added up.
  world.Step(2.125f);  // a stall: eight and a half loops at once
  EXPECT_NEAR(o.GetTransform().Position().x, 8.5f, 1e-4f);
  EXPECT_EQ(t.CompletedLoops(), 8);
}

TEST(Loops, CompletingAnEndlessTweenStopsAtTheEndOfItsCurrentLoop) {
  World world;
  Object& o = world.CreateObject("o");
  bool completed = false;
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f)
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental)
                .OnComplete([&] { completed = true; });
  Advance(world, 2.5f);
  // Takes effect within the call, with no step in between. At 2.5 s the tween is in its third
  // loop, so it goes to that loop's end at x = 3.
  t.Complete();
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 3.f);
}

// ---- playing backwards ----

TEST(PlayBackwards, RunsBackToTheStartAndWaitsThere) {
  World world;
  Object& o = world.CreateObject("o");
  bool completed = false;
  Tween t = Tweens::Move(world, o, {4.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Advance(world, 0.5f);
  t.PlayBackwards();
  EXPECT_TRUE(t.IsBackwards());
  // At 0.5 s x was 2; a quarter second back at four units a second gives 1.
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.f);
  // The start is reached after 0.25 s of this second. The rest of the time must not carry the
  // tween past it, and the tween stays active but paused instead of completing.
  Advance(world, 1.f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0.f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPaused());
  EXPECT_FALSE(completed);
  // Also lifts the pause from the rewind, since the tween then runs its full second and completes.
  t.PlayForward();
  Advance(world, 1.f);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 4.f);
}

TEST(PlayBackwards, GoesBackThroughThePlayedLoops) {
  World world;
  Object& o = world.CreateObject("o");
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f)
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental);
  Advance(world, 2.5f);
  t.PlayBackwards();
  // Played time falls from 2.5 s to 0.5 s, back over two loop borders, so x drops from 2.5 to 0.5.
  Advance(world, 2.f);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.5f, 1e-5f);
  // Half a second more than is left, to show that it stops at the start of the first loop and not
  // below 0.
  Advance(world, 1.f);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.f, 1e-5f);
  EXPECT_TRUE(t.IsPaused());
}

TEST(PlayBackwards, AKeptCompletedTweenRunsBack) {
  World world;
  Object& o = world.CreateObject("o");
  // Without this the finished tween would be gone and there would be nothing to play backwards.
  Tween t = Tweens::Move(world, o, {4.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
  Advance(world, 1.f);
  EXPECT_TRUE(t.IsComplete());
  t.Play();  // a finished tween stays as it is
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 4.f);
  t.PlayBackwards();
  // Runs back from the end at x = 4, so half of the second brings it to 2.
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.f);
}

// ---- time ----

TEST(TweenTime, ScaledTimeFollowsTheTimeScaleUnscaledDoesNot) {
  World world;
  // Advance counts unscaled time, so 0.25 s of it is 0.5 s for the scaled tween and 0.25 s for the
  // other.
  world.GetTime().timeScale = 2.f;
  Object& a = world.CreateObject("a");
  Object& b = world.CreateObject("b");
  Tween scaled = Tweens::Move(world, a, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
  Tweens::Move(world, b, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUnscaledTime();
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(a.GetTransform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 0.25f);
  Advance(world, 0.25f);
  EXPECT_FALSE(scaled.IsActive());
  // Stops scaled time altogether. The unscaled tween stood at 0.5 and still has to reach 0.75.
  world.GetTime().timeScale = 0.f;
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 0.75f);
}

}  // namespace
}  // namespace tf
