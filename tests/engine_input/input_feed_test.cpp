/*
 * Feeds touch, mouse, key and focus events into Input and checks what each frame then reports.
 * Events given between frames wait until World::Step, which turns them into that frame's touches
 * and button edges, so a test feeds, steps once per frame and then reads. Describe flattens the
 * touch list into one string, which lets a run of frames be compared as a list of strings. The
 * table covers how events for one finger are merged or spread over frames, and the fixture tests
 * cover screen settings, rejected input, the mouse and loss of focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace tf {
namespace {

// A value outside the five listed phases falls past the switch and prints as "?", so it shows up
// in the compared text.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// "id Phase x,y d dx,dy" for every touch of the frame, joined by " | ".
std::string Describe(const Input& input) {
  std::string out;
  for (const Touch& t : input.Touches()) {
    if (!out.empty()) out += " | ";
    // Expected strings rely on whole floats printing without a fraction: 10.f comes out as "10".
    out += fmt::format("{} {} {},{} d {},{}", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y,
                       t.deltaPosition.x, t.deltaPosition.y);
  }
  return out.empty() ? "-" : out;
}

struct Feed {
  int id;
  TouchPhase phase;
  Vec2 pos;
};

struct FeedCase {
  // Becomes part of the test name, so it has to be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // May be shorter than frames; the remaining frames then run with nothing fed, which is how
  // resting fingers and empty frames are reached.
  std::vector<std::vector<Feed>> batches;  // fed before frame 1, 2, ...
  std::vector<std::string> frames;         // what each frame shows
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes.
void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.name; }

class TouchFeedTest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(TouchFeedTest, FrameShowsWhatWasFed) {
  const FeedCase& c = GetParam();
  World world;
  Input& input = world.GetModule<Input>();
  std::vector<std::string> seen;
  for (size_t f = 0; f < c.frames.size(); ++f) {
    if (f < c.batches.size()) {
      for (const Feed& e : c.batches[f]) input.FeedTouch(e.id, e.phase, e.pos);
    }
    // One step per expected frame, after that frame's batch. Batches beyond the length of frames
    // would not be fed.
    world.Step();
    seen.push_back(Describe(input));
  }
  EXPECT_EQ(seen, c.frames);
}

using P = TouchPhase;
// Deltas are measured from the position last shown, not last fed. In LiftAfterAMoveWaitsAFrame the
// move to 4,4 and the lift at 6,6 arrive together; frame 2 shows the move with delta 4,4 and frame
// 3 the lift with delta 6 - 4 = 2 on each axis. In MovesOfOneFrameMerge, 5,0 and 9,4 become a
// single move with delta 9,4.
INSTANTIATE_TEST_SUITE_P(
    Phases, TouchFeedTest,
    ::testing::Values(
        FeedCase{"BeganAndEndedTogetherTakeAFrameEach",
                 {{{0, P::Began, {10, 20}}, {0, P::Ended, {10, 20}}}},
                 {"0 Began 10,20 d 0,0", "0 Ended 10,20 d 0,0", "-"}},
        FeedCase{"HeldFingerIsStationary",
                 {{{0, P::Began, {10, 20}}}},
                 {"0 Began 10,20 d 0,0", "0 Stationary 10,20 d 0,0", "0 Stationary 10,20 d 0,0"}},
        FeedCase{"MovesOfOneFrameMerge",
                 {{{0, P::Began, {0, 0}}}, {{0, P::Moved, {5, 0}}, {0, P::Moved, {9, 4}}}},
                 {"0 Began 0,0 d 0,0", "0 Moved 9,4 d 9,4", "0 Stationary 9,4 d 0,0"}},
        FeedCase{"MoveAfterBeganWaitsSoTheStartStays",
                 {{{0, P::Began, {0, 0}}, {0, P::Moved, {30, 0}}}},
                 {"0 Began 0,0 d 0,0", "0 Moved 30,0 d 30,0"}},
        FeedCase{"LiftAfterAMoveWaitsAFrame",
                 {{{0, P::Began, {0, 0}}}, {{0, P::Moved, {4, 4}}, {0, P::Ended, {6, 6}}}},
                 {"0 Began 0,0 d 0,0", "0 Moved 4,4 d 4,4", "0 Ended 6,6 d 2,2", "-"}},
        FeedCase{"CancelEndsTheTouch",
                 {{{3, P::Began, {1, 1}}}, {{3, P::Canceled, {1, 1}}}},
                 {"3 Began 1,1 d 0,0", "3 Canceled 1,1 d 0,0", "-"}},
        FeedCase{"EventsForAFingerThatIsNotDownAreDropped",
                 {{{7, P::Moved, {1, 1}}, {7, P::Ended, {1, 1}}}},
                 {"-", "-"}},
        FeedCase{"SameIdAgainAfterALiftIsANewTouch",
                 {{{0, P::Began, {0, 0}}, {0, P::Ended, {0, 0}}, {0, P::Began, {50, 50}}}},
                 {"0 Began 0,0 d 0,0", "0 Ended 0,0 d 0,0", "0 Began 50,50 d 0,0"}},
        FeedCase{"FingersWaitOnlyForThemselves",
                 {{{0, P::Began, {0, 0}}, {0, P::Ended, {0, 0}}, {1, P::Began, {9, 9}}}},
                 {"0 Began 0,0 d 0,0 | 1 Began 9,9 d 0,0", "0 Ended 0,0 d 0,0 | 1 Stationary 9,9 d 0,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

class InputTest : public ::testing::Test {
 protected:
  World world;
  // Has to stay below world, because members are initialised in declaration order and this one
  // calls into it.
  Input& input = world.GetModule<Input>();
};

// Later tests lean on these values: the rejected screen size falls back to 1080x1920, and the
// mouse tests expect touch emulation to be on.
TEST_F(InputTest, HeadlessDefaults) {
  EXPECT_EQ(input.ScreenWidth(), 1080);
  EXPECT_EQ(input.ScreenHeight(), 1920);
  EXPECT_FLOAT_EQ(input.Dpi(), 400.f);
  EXPECT_EQ(input.SystemLanguage(), "English");
  EXPECT_EQ(input.Platform(), "Linux");
  EXPECT_TRUE(input.MouseActsAsTouch());
  EXPECT_TRUE(input.HasFocus());
}

TEST_F(InputTest, BadScreenSizeIsRejectedWithAMessageAndDensityStillTaken) {
  ScopedLogCapture log;
  // The size is refused as a pair, so the usable 800 is not taken either, while the density of 0
  // is stored.
  input.SetScreen(0, 800, 0.f);
  EXPECT_EQ(input.ScreenWidth(), 1080);
  EXPECT_EQ(input.ScreenHeight(), 1920);
  EXPECT_FLOAT_EQ(input.Dpi(), 0.f);
  EXPECT_TRUE(log->Contains("Input: screen size 0x800 rejected, keeping 1080x1920"));
  input.SetScreen(1536, 2048, 264.f);
  EXPECT_EQ(input.ScreenSize(), (Vec2{1536.f, 2048.f}));
}

TEST_F(InputTest, NegativeFingerIdIsRejected) {
  ScopedLogCapture log;
  input.FeedTouch(-1, TouchPhase::Began, {1, 1});
  world.Step();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_TRUE(log->Contains("Input: touch id -1 rejected: ids are 0 or more (-1 is the mouse)"));
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrameEach) {
  // With emulation on, the press would also appear as touch -1 and the zero touch count below
  // would fail.
  input.SetMouseActsAsTouch(false);
  input.FeedMousePosition({100, 200});
  input.FeedMouseButton(true);
  input.FeedMouseButton(false);
  struct Frame {
    bool down, up, held;
  };
  // Press and release were fed before the same frame, yet each gets its own. The button counts as
  // held in the press frame but no longer in the release frame.
  const Frame expected[] = {{true, false, true}, {false, true, false}, {false, false, false}};
  for (const Frame& f : expected) {
    world.Step();
    EXPECT_EQ(input.GetMouseButtonDown(), f.down);
    EXPECT_EQ(input.GetMouseButtonUp(), f.up);
    EXPECT_EQ(input.GetMouseButton(), f.held);
    EXPECT_EQ(input.MousePosition(), (Vec2{100, 200}));
    EXPECT_EQ(input.TouchCount(), 0);
  }
}

TEST_F(InputTest, MouseActsAsTouchMinusOne) {
  input.FeedMousePosition({10, 10});
  input.FeedMouseButton(true);
  world.Step();
  EXPECT_EQ(Describe(input), "-1 Began 10,10 d 0,0");
  input.FeedMousePosition({30, 10});
  world.Step();
  // The delta is 30 - 10 = 20, from the position shown one frame earlier.
  EXPECT_EQ(Describe(input), "-1 Moved 30,10 d 20,0");
  world.Step();
  EXPECT_EQ(Describe(input), "-1 Stationary 30,10 d 0,0");
  input.FeedMouseButton(false);
  world.Step();
  EXPECT_EQ(Describe(input), "-1 Ended 30,10 d 0,0");
  world.Step();
  EXPECT_EQ(Describe(input), "-");
}

// The finger must already be down when the button is pressed. Only the emulated touch is withheld;
// the button edge itself is still reported.
TEST_F(InputTest, MousePressIsNoTouchWhileAFingerIsDown) {
  input.FeedTouch(0, TouchPhase::Began, {5, 5});
  world.Step();
  input.FeedMouseButton(true);
  world.Step();
  EXPECT_EQ(Describe(input), "0 Stationary 5,5 d 0,0");
  EXPECT_TRUE(input.GetMouseButtonDown());
}

TEST_F(InputTest, LosingFocusCancelsTouchesMouseAndKeys) {
  input.FeedTouch(0, TouchPhase::Began, {5, 5});
  input.FeedMouseButton(true);
  input.FeedKey(Key::T, true);
  world.Step();
  input.FeedTouch(1, TouchPhase::Began, {9, 9});  // fed, not yet seen: must not stay down either
  input.FeedFocus(false);
  // Read before the next step: keys and the focus flag change at once, whereas the touches need
  // frames to play out.
  EXPECT_FALSE(input.GetKey(Key::T));
  EXPECT_FALSE(input.HasFocus());
  std::vector<std::string> frames;
  for (int i = 0; i < 3; ++i) {
    world.Step();
    frames.push_back(Describe(input));
    EXPECT_FALSE(input.GetMouseButtonUp()) << "a cancel is no release";
  }
  // Finger 0 was already shown, so its cancel comes first. Finger 1 still gets its Began, then its
  // cancel one frame later.
  EXPECT_EQ(frames, (std::vector<std::string>{"0 Canceled 5,5 d 0,0 | 1 Began 9,9 d 0,0",
                                              "1 Canceled 9,9 d 0,0", "-"}));
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(InputTest, MouseTouchCanceledWithFocus) {
  input.FeedMouseButton(true);
  world.Step();
  input.FeedFocus(false);
  world.Step();
  // No mouse position was ever fed, hence 0,0.
  EXPECT_EQ(Describe(input), "-1 Canceled 0,0 d 0,0");
}

}  // namespace
}  // namespace tf
