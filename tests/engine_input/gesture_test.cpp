/*
 * Drives swipe, tap, long press and double tap recognizers with synthetic touches and checks which
 * states they report, and on which frame. The fixture registers four recognizers with the world's
 * gesture system and records each state callback, so tests feed touches, step the world and then
 * read the record. Time is counted in frames of 1/60 second and distance in pixels at 400 dpi
 * unless a test sets another density. The last tests cover lifetime: a recognizer may die before
 * the system, after it, or in the middle of its callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/long_press_gesture.h"
#include "engine/input/swipe_gesture.h"
#include "engine/input/tap_gesture.h"

namespace tf {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a state that
// was added but not named here.
const char* StateName(GestureRecognizerState s) {
  switch (s) {
    case GestureRecognizerState::Possible: return "Possible";
    case GestureRecognizerState::Began: return "Began";
    case GestureRecognizerState::Executing: return "Executing";
    case GestureRecognizerState::Ended: return "Ended";
    case GestureRecognizerState::Failed: return "Failed";
  }
  return "?";
}

// The enum's value is the index, so this table has to keep the order of SwipeDirection and grow
// with it.
const char* DirectionName(SwipeDirection d) {
  static const char* names[] = {"Left", "Right", "Down", "DownLeft", "DownRight", "Up", "UpLeft", "UpRight", "Any"};
  return names[static_cast<int>(d)];
}

// One callback as it looked at that moment; a recognizer's state moves on, so it is copied rather
// than looked up later.
struct Report {
  std::string who;
  GestureRecognizerState state;
  int64_t frame;
  // About finger 0 only: true while that touch exists and has not finished.
  bool fingerDown;
};

// A world with the four recognizers set up the way the game sets them up, reports recorded.
class GestureTest : public ::testing::Test {
 protected:
  GestureTest() {
    swipe.endMode = SwipeEndMode::EndImmediately;
    swipe.minimumSpeedUnits = 1.0f;
    swipe.directionThreshold = 1.0f;
    // Lets a swipe run while another gesture is active; the test that rests and then swipes relies
    // on it.
    swipe.AllowSimultaneousExecutionWithAllGestures();
    // 0.2 seconds is 12 frames, so a finger that comes down on frame 1 begins the press on frame
    // 13.
    longPress.minimumDurationSeconds = 0.2f;
    doubleTap.numberOfTapsRequired = 2;
    Watch(swipe, "swipe");
    Watch(tap, "tap");
    Watch(longPress, "long");
    Watch(doubleTap, "double");
  }

  // Installs the recording callback and then registers the recognizer. The name is captured by
  // value because the parameter is gone by the time the callback runs.
  void Watch(GestureRecognizer& r, std::string name) {
    r.stateUpdated = [this, name](GestureRecognizer& g) {
      const Touch* finger = input.FindTouch(0);
      reports.push_back({name, g.State(), world.GetTime().frameCount, finger && !IsTouchFinished(finger->phase)});
      // Taken at every swipe report, a failed one included, so after several touches it holds the
      // direction of the latest report.
      if (&g == &swipe) lastDirection = swipe.EndDirection();
    };
    gestures.AddGesture(r);
  }

  // Reports of one recognizer as "State" strings, in order.
  std::vector<std::string> Of(const std::string& who) const {
    std::vector<std::string> out;
    for (const Report& r : reports) {
      if (r.who == who) out.push_back(StateName(r.state));
    }
    return out;
  }
  // Returns null when there is no such report. The pointer leads into the reports vector, so it
  // holds only until another report is added; tests read it before they feed more touches.
  const Report* First(const std::string& who, GestureRecognizerState s) const {
    for (const Report& r : reports) {
      if (r.who == who && r.state == s) return &r;
    }
    return nullptr;
  }

  // One touch event and one frame. The first call in a test is frame 1, and the frame numbers
  // expected below count from there.
  void Feed(TouchPhase phase, Vec2 p, int id = 0) {
    input.FeedTouch(id, phase, p);
    world.Step();
  }
  // Steps without new touch events, so a finger that is down stays where it is while time passes.
  void Hold(int frames) {
    for (int i = 0; i < frames; ++i) world.Step();
  }
  // Puts a finger down at `start` and moves it by `step` on each of `moves` frames.
  Vec2 Drag(Vec2 start, Vec2 step, int moves, int id = 0) {
    Feed(TouchPhase::Began, start, id);
    Vec2 p = start;
    // The position is advanced first and then sent, so the returned point is the last one the
    // finger reached: {500, 800} with three steps of {10, 10} ends at {530, 830}.
    for (int i = 0; i < moves; ++i) Feed(TouchPhase::Moved, p += step, id);
    return p;
  }

  // The world is declared first and so destroyed last: the recognizers below are gone before the
  // gesture system they were added to.
  World world;
  Input& input = world.GetModule<Input>();
  GestureSystem& gestures = world.GetModule<GestureSystem>();
  SwipeGestureRecognizer swipe;
  TapGestureRecognizer tap;
  LongPressGestureRecognizer longPress;
  TapGestureRecognizer doubleTap;
  std::vector<Report> reports;
  SwipeDirection lastDirection = SwipeDirection::Any;
};

// ---- swipes ----

struct SwipeCase {
  const char* name;
  Vec2 step;  // pixels per frame at 60 frames per second
  SwipeDirection expected;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeDirectionTest : public GestureTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeDirectionTest, EndsAtOnceWhileTheFingerIsDown) {
  const SwipeCase& c = GetParam();
  // The swipe qualifies on the second of six moves; the other four, and the lift further down,
  // must not produce another report.
  const Vec2 end = Drag({500, 800}, c.step, 6);
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Ended"}));
  const Report* ended = First("swipe", GestureRecognizerState::Ended);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->fingerDown);
  // 20 pixels (0.05 inch at 400 dpi) from the start is reached on the second move.
  EXPECT_EQ(ended->frame, 3);
  EXPECT_STREQ(DirectionName(lastDirection), DirectionName(c.expected));
  Feed(TouchPhase::Ended, end);
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Ended"})) << "one swipe per touch";
}

// Positive y is up. With a threshold of 1 a small sideways part already makes a diagonal, as {12,
// -3} shows, and a step exactly along an axis has no diagonal to choose and reports Any.
INSTANTIATE_TEST_SUITE_P(
    Diagonals, SwipeDirectionTest,
    ::testing::Values(SwipeCase{"UpRight", {10, 10}, SwipeDirection::UpRight},
                      SwipeCase{"DownRight", {12, -3}, SwipeDirection::DownRight},
                      SwipeCase{"UpLeft", {-2, 12}, SwipeDirection::UpLeft},
                      SwipeCase{"DownLeft", {-10, -10}, SwipeDirection::DownLeft},
                      SwipeCase{"AlongXIsAny", {12, 0}, SwipeDirection::Any},
                      SwipeCase{"AlongYIsAny", {0, -12}, SwipeDirection::Any}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoSwipeCase {
  const char* name;
  float dpi;
  Vec2 step;
  int moves;
};
void PrintTo(const NoSwipeCase& c, std::ostream* os) { *os << c.name; }

class NoSwipeTest : public GestureTest, public ::testing::WithParamInterface<NoSwipeCase> {};

// Falling short is not a failure while the finger is down, since it might still speed up; the
// verdict comes with the lift.
TEST_P(NoSwipeTest, FailsOnLiftWithoutQualifying) {
  const NoSwipeCase& c = GetParam();
  // Set before the first touch, so the limits in inches are turned into pixels at this case's
  // density.
  input.SetScreen(1080, 1920, c.dpi);
  const Vec2 end = Drag({500, 800}, c.step, c.moves);
  EXPECT_TRUE(Of("swipe").empty());
  Feed(TouchPhase::Ended, end);
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Failed"}));
}

// Each case misses one limit and meets the other. TooSlow covers 120 px, far over the 20 px
// needed; TooShort moves at 900 px/s, over the 400 needed; on the dense screen 120 px is well past
// 40.
INSTANTIATE_TEST_SUITE_P(
    Limits, NoSwipeTest,
    ::testing::Values(
        // 6 px per frame is 360 px/s, under one inch per second at 400 dpi.
        NoSwipeCase{"TooSlow", 400.f, {6, 0}, 20},
        // Fast, but only 15 px (under 0.05 inch) from the start.
        NoSwipeCase{"TooShort", 400.f, {15, 0}, 1},
        // The same 12 px per frame that swipes at 400 dpi is too slow at 800 dpi (720 < 800 px/s).
        NoSwipeCase{"SlowInInchesOnADenseScreen", 800.f, {12, 0}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, NextSwipeAfterALiftReportsItsOwnDirection) {
  // Drag runs first, as the argument, so the finger goes down, moves and is then lifted where it
  // stopped.
  Feed(TouchPhase::Ended, Drag({500, 800}, {10, 10}, 3));
  EXPECT_EQ(lastDirection, SwipeDirection::UpRight);
  Feed(TouchPhase::Ended, Drag({500, 800}, {-10, -10}, 3));
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Ended", "Ended"}));
  EXPECT_EQ(lastDirection, SwipeDirection::DownLeft);
  EXPECT_EQ(swipe.StartFocusPosition(), (Vec2{500, 800}));
}

// The front ends give a lifted finger's number to the next touch, which may come down in the very
// next frame: that touch is a new gesture for every recognizer, not the one that just finished.
TEST_F(GestureTest, FingerDownTheFrameAfterALiftStartsAFreshGesture) {
  Feed(TouchPhase::Began, {200, 200});
  Feed(TouchPhase::Ended, {200, 200});
  // Twelve moves of about 14 px take the finger some 170 px away. The tap fails on this touch and
  // the swipe ends on it, the reverse of the still touch before.
  Feed(TouchPhase::Ended, Drag({500, 800}, {10, -10}, 12));
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended", "Failed"})) << "the swipe wandered too far for a tap";
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Failed", "Ended"}));
  EXPECT_EQ(lastDirection, SwipeDirection::DownRight);
  Feed(TouchPhase::Began, {500, 800});
  Feed(TouchPhase::Ended, {500, 800});
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended", "Failed", "Ended"})) << "a tap right after a swipe";
}

TEST_F(GestureTest, SecondFingerSpoilsASwipe) {
  // Finger 1 goes down and stays; finger 0 then makes a drag that would end as a swipe on its
  // second move if it were alone.
  Feed(TouchPhase::Began, {100, 100}, 1);
  Drag({500, 800}, {10, 10}, 5);
  EXPECT_FALSE(First("swipe", GestureRecognizerState::Ended));
}

TEST_F(GestureTest, SwipeEndingOnReleaseRunsUntilTheLift) {
  swipe.endMode = SwipeEndMode::EndOnRelease;
  const Vec2 end = Drag({500, 800}, {-10, 10}, 4);
  Feed(TouchPhase::Ended, end);
  // Four moves and a lift: the second move passes 20 px and begins the swipe, the third and fourth
  // execute it, and the lift ends it.
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Began", "Executing", "Executing", "Ended"}));
  EXPECT_EQ(lastDirection, SwipeDirection::UpLeft);
  EXPECT_EQ(swipe.FocusPosition(), end);
}

struct ClassifyCase {
  Vec2 velocity;
  float threshold;
  SwipeDirection expected;
};

// A larger threshold gives more room to the diagonals. At 0.5, {100, 10} is Right but {100, -50}
// is already DownRight; at 0, {100, 99} is still Right and the even {-70, 70} is UpLeft; at 1,
// {100, 1} is UpRight. With a zero part, 1 gives Any and 0.5 gives the axis.
TEST(ClassifySwipe, ThresholdDecidesBetweenAxisAndDiagonal) {
  const ClassifyCase cases[] = {
      {{100, 1}, 1.f, SwipeDirection::UpRight},  {{-100, -1}, 1.f, SwipeDirection::DownLeft},
      {{0, 100}, 1.f, SwipeDirection::Any},      {{0, 0}, 1.f, SwipeDirection::Any},
      {{100, 10}, 0.5f, SwipeDirection::Right},  {{-100, 10}, 0.5f, SwipeDirection::Left},
      {{10, 100}, 0.5f, SwipeDirection::Up},     {{-10, -100}, 0.5f, SwipeDirection::Down},
      {{100, 60}, 0.5f, SwipeDirection::UpRight}, {{100, -50}, 0.5f, SwipeDirection::DownRight},
      {{0, 100}, 0.5f, SwipeDirection::Up},      {{100, 99}, 0.f, SwipeDirection::Right},
      {{-70, 70}, 0.f, SwipeDirection::UpLeft},
  };
  for (const ClassifyCase& c : cases) {
    EXPECT_STREQ(DirectionName(ClassifySwipe(c.velocity, c.threshold)), DirectionName(c.expected))
        << c.velocity.x << "," << c.velocity.y << " at " << c.threshold;
  }
}

// ---- long press ----

TEST_F(GestureTest, HeldFingerBeginsAtTheMinimumExecutesThenEndsOnLift) {
  Feed(TouchPhase::Began, {300, 300});
  // Covers frames 2 to 16: the press begins on 13 and executes on 14, 15 and 16. The move on frame
  // 17 is the fourth Executing, and the lift on 18 ends it.
  Hold(15);
  const Report* began = First("long", GestureRecognizerState::Began);
  ASSERT_TRUE(began);
  EXPECT_EQ(began->frame, 13);  // 12 frames of 1/60 s after the frame it came down
  Feed(TouchPhase::Moved, {700, 900});  // once begun, movement is free
  Feed(TouchPhase::Ended, {700, 900});
  EXPECT_EQ(Of("long"), (std::vector<std::string>{"Began", "Executing", "Executing", "Executing", "Executing",
                                                  "Ended"}));
}

struct LongPressFailCase {
  const char* name;
  Vec2 moveTo;        // where the finger goes on the sixth frame (0.1 s)
  bool liftEarly;     // lifts at 0.15 s
  bool expectBegin;
  int64_t failFrame;  // when it does not begin: the frame of the failure
};
void PrintTo(const LongPressFailCase& c, std::ostream* os) { *os << c.name; }

class LongPressTest : public GestureTest, public ::testing::WithParamInterface<LongPressFailCase> {};

// The finger comes down on frame 1, moves on frame 7 and, in the early case, lifts on frame 11,
// all before frame 13 when the press would begin.
TEST_P(LongPressTest, ToleranceAndLift) {
  const LongPressFailCase& c = GetParam();
  Feed(TouchPhase::Began, {300, 300});
  Hold(5);
  Feed(TouchPhase::Moved, c.moveTo);
  Hold(3);
  if (c.liftEarly) Feed(TouchPhase::Ended, c.moveTo);
  // Runs well past frame 13, so a press that could still begin would do so, and one that failed
  // would show any second report.
  Hold(20);
  EXPECT_EQ(First("long", GestureRecognizerState::Began) != nullptr, c.expectBegin);
  if (!c.expectBegin) {
    EXPECT_EQ(Of("long"), (std::vector<std::string>{"Failed"}));
    EXPECT_EQ(First("long", GestureRecognizerState::Failed)->frame, c.failFrame);
  }
}

// The first two cases lie close on either side of the limit: {99, 101} is about 141.4 px from the
// start and {98, 98} about 138.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongPressTest,
    ::testing::Values(
        // 0.35 inch at 400 dpi is 140 px.
        LongPressFailCase{"MovedPastToleranceNeverBegins", {300 + 99, 300 + 101}, false, false, 7},
        LongPressFailCase{"MovedWithinToleranceBegins", {300 + 98, 300 + 98}, false, true, 0},
        LongPressFailCase{"LiftedBeforeTheMinimumFails", {300, 300}, true, false, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, PlainSwipeNeverStartsALongPress) {
  // Each move is about 28 px, so the fifth, on frame 6, is 141 px away and past the tolerance long
  // before the press could begin.
  Feed(TouchPhase::Ended, Drag({500, 800}, {20, -20}, 15));
  EXPECT_EQ(Of("long"), (std::vector<std::string>{"Failed"}));
}

TEST_F(GestureTest, RestThenSwipeWithoutLiftingRunsBothTogether) {
  Feed(TouchPhase::Began, {500, 800});
  // Frames 2 to 14: the press begins on 13 and is executing on 14, before the finger first moves.
  Hold(13);
  ASSERT_EQ(longPress.State(), GestureRecognizerState::Executing);
  Vec2 p{500, 800};
  for (int i = 0; i < 4; ++i) Feed(TouchPhase::Moved, p += Vec2{10, -10});
  EXPECT_EQ(lastDirection, SwipeDirection::DownRight);
  EXPECT_EQ(longPress.State(), GestureRecognizerState::Executing) << "the swipe ended, the press goes on";
  Feed(TouchPhase::Ended, p);
  EXPECT_EQ(longPress.State(), GestureRecognizerState::Ended);
}

TEST_F(GestureTest, CanceledTouchFailsARunningLongPress) {
  Feed(TouchPhase::Began, {300, 300});
  Hold(14);
  Feed(TouchPhase::Canceled, {300, 300});
  // The press is already running after 14 held frames, and a cancel still closes it as Failed, not
  // Ended as a lift would.
  EXPECT_EQ(Of("long").back(), "Failed");
}

// ---- taps ----

TEST_F(GestureTest, SingleTapIsReportedAtOnceAndADoubleTapAfterTheSecond) {
  Feed(TouchPhase::Began, {200, 200});
  Hold(2);
  Feed(TouchPhase::Ended, {200, 200});
  // Read right after the lift's own step, so equality below means that the single tap does not
  // wait to see whether a second one follows.
  const int64_t firstLift = world.GetTime().frameCount;
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended"}));
  EXPECT_EQ(First("tap", GestureRecognizerState::Ended)->frame, firstLift);
  // After one tap the double tap is still waiting; it has neither ended nor failed.
  EXPECT_TRUE(Of("double").empty());
  Hold(5);
  Feed(TouchPhase::Began, {205, 195});
  Feed(TouchPhase::Ended, {205, 195});
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended", "Ended"}));
  EXPECT_EQ(Of("double"), (std::vector<std::string>{"Ended"}));
  EXPECT_EQ(doubleTap.FocusPosition(), (Vec2{205, 195}));
  EXPECT_EQ(Of("swipe"), (std::vector<std::string>{"Failed", "Failed"})) << "taps do not move";
}

struct DoubleTapCase {
  const char* name;
  int gapFrames;     // between the first lift and the second touch
  Vec2 secondAt;
  bool expectDouble;
};
void PrintTo(const DoubleTapCase& c, std::ostream* os) { *os << c.name; }

class DoubleTapTest : public GestureTest, public ::testing::WithParamInterface<DoubleTapCase> {};

// The gap or the distance decides only about the double tap; the single-tap recognizer reports
// both touches either way.
TEST_P(DoubleTapTest, SecondTapMustComeSoonAndNear) {
  const DoubleTapCase& c = GetParam();
  Feed(TouchPhase::Began, {200, 200});
  Feed(TouchPhase::Ended, {200, 200});
  Hold(c.gapFrames);
  Feed(TouchPhase::Began, c.secondAt);
  Feed(TouchPhase::Ended, c.secondAt);
  EXPECT_EQ(First("double", GestureRecognizerState::Ended) != nullptr, c.expectDouble);
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended", "Ended"}));
}

// Ten frames is about 0.17 seconds and thirty is 0.5. The far case is 400 px away, one inch at 400
// dpi, with a short gap so that distance alone decides.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleTapTest,
                         ::testing::Values(DoubleTapCase{"SoonAndNear", 10, {210, 210}, true},
                                           DoubleTapCase{"TooLate", 30, {200, 200}, false},
                                           DoubleTapCase{"TooFar", 5, {600, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, LateSecondTapStartsANewSequence) {
  for (int i = 0; i < 3; ++i) {
    Feed(TouchPhase::Began, {200, 200});
    Feed(TouchPhase::Ended, {200, 200});
    // The long gap comes only after the first tap, so taps two and three are five frames apart and
    // form the pair.
    Hold(i == 0 ? 40 : 5);
  }
  EXPECT_EQ(Of("double"), (std::vector<std::string>{"Ended"})) << "taps two and three make the double";
}

TEST_F(GestureTest, TapFailsWhenTheFingerWandersOrStays) {
  Feed(TouchPhase::Began, {200, 200});
  Feed(TouchPhase::Moved, {200, 320});  // 0.3 inch
  Feed(TouchPhase::Ended, {200, 320});
  Feed(TouchPhase::Began, {200, 200});
  // Forty frames is about 0.67 seconds without any movement, so here it is the length of the hold
  // that spoils the tap.
  Hold(40);
  Feed(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Failed", "Failed"}));
}

TEST_F(GestureTest, RunningLongPressKeepsAHeldFingerFromBeingATap) {
  // Raised so that the 20 held frames, a third of a second, are well within a tap's time. What
  // fails the tap is the long press, running since 0.2 seconds.
  tap.maximumTapSeconds = 2.f;
  Feed(TouchPhase::Began, {200, 200});
  Hold(20);
  Feed(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Failed"}));
  // The same touch again with this one permission added now ends as a tap, though the press runs
  // as before.
  tap.AllowSimultaneousExecution(longPress);
  Feed(TouchPhase::Began, {200, 200});
  Hold(20);
  Feed(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Failed", "Ended"}));
}

// ---- ownership ----

TEST_F(GestureTest, DestroyedRecognizerIsNoLongerRun) {
  auto extra = std::make_unique<TapGestureRecognizer>();
  int calls = 0;
  extra->stateUpdated = [&](GestureRecognizer&) { ++calls; };
  gestures.AddGesture(*extra);
  Feed(TouchPhase::Began, {10, 10});
  Feed(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(calls, 1);
  // The caller owns the recognizer and the system only knows it by reference, so destroying it has
  // to take it out of the system. The fixture's own tap still reports both touches.
  extra.reset();
  Feed(TouchPhase::Began, {10, 10});
  Feed(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Of("tap"), (std::vector<std::string>{"Ended", "Ended"}));
}

TEST(GestureOwnership, RecognizerMayOutliveItsWorld) {
  auto tap = std::make_unique<TapGestureRecognizer>();
  {
    // The world lives only in this block, so the system is gone before the recognizer that was
    // added to it.
    World world;
    world.GetModule<GestureSystem>().AddGesture(*tap);
    world.Step();
  }
  tap.reset();  // must not reach the gone system
  SUCCEED();
}

TEST(GestureOwnership, CallbackMayRemoveAnotherRecognizer) {
  World world;
  GestureSystem& system = world.GetModule<GestureSystem>();
  auto first = std::make_unique<TapGestureRecognizer>();
  auto second = std::make_unique<TapGestureRecognizer>();
  int secondCalls = 0;
  // Destroys the second recognizer while the system is still handing out this frame's updates; the
  // system must neither call it nor touch it afterwards.
  first->stateUpdated = [&](GestureRecognizer&) { second.reset(); };
  second->stateUpdated = [&](GestureRecognizer&) { ++secondCalls; };
  system.AddGesture(*first);
  system.AddGesture(*second);
  Input& input = world.GetModule<Input>();
  // Both phases are queued before any step, unlike Feed, which steps after each one.
  input.FeedTouch(0, TouchPhase::Began, {1, 1});
  input.FeedTouch(0, TouchPhase::Ended, {1, 1});
  world.Step();
  world.Step();
  EXPECT_EQ(secondCalls, 0);
  // Shows that the first callback did run; without this, zero calls could also mean that no tap
  // was recognized.
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace tf
