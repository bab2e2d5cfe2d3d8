// The raw swipe detector: touch and mouse presses classified by their own tables, the log text
// of each, the shortest swipe, only the first finger, and None on a mouse frame without a press.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/flow/process_state.h"
#include "game/input/swipe_manager.h"

namespace tf {
namespace {

class RawSwipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    input().SetMouseActsAsTouch(false);  // the mouse as itself, without a stand-in finger's frame of delay
    world.CreateObject("Swipes").AddComponent<SwipeManager>();
    world.Step();
  }
  void TearDown() override { ResetProcessState(); }

  void TouchPress(Vec2 from, Vec2 to, int finger = 0) {
    input().FeedTouch(finger, TouchPhase::Began, from);
    world.Step();
    input().FeedTouch(finger, TouchPhase::Ended, to);
    world.Step();
  }
  void MousePress(Vec2 from, Vec2 to) {
    input().FeedMousePosition(from);
    input().FeedMouseButton(true);
    world.Step();
    input().FeedMousePosition(to);
    input().FeedMouseButton(false);
    world.Step();  // the move
    world.Step();  // the release, a frame after the move as the input has it
  }
  Input& input() { return world.GetModule<Input>(); }

  ScopedLogCapture log;
  World world;
};

TEST_F(RawSwipes, TouchAndMouseClassifyByTheirOwnTables) {
  struct Case {
    bool mouse;
    Vec2 from, to;
    Swipe expected;
    const char* logText;  // null: nothing logged
  };
  const Case cases[] = {
      {false, {100, 100}, {104, 100}, Swipe::None, nullptr},  // 4 px is no swipe
      {true, {100, 100}, {103, 103}, Swipe::None, nullptr},
      {false, {100, 100}, {100, 300}, Swipe::Up, "Up!"},
      {true, {100, 100}, {100, 300}, Swipe::UpRight, "UpRight"},
      {true, {300, 100}, {100, 300}, Swipe::UpLeft, "UpLeft"},
      {false, {300, 100}, {100, 300}, Swipe::Up, "Up!"},
      {false, {300, 300}, {300, 100}, Swipe::Down, "Down!"},
      {true, {300, 300}, {300, 100}, Swipe::DownLeft, "DownLeft"},
      {true, {100, 300}, {300, 100}, Swipe::DownRight, "DownRight"},
      {false, {300, 100}, {100, 120}, Swipe::Left, "Left"},
      {true, {300, 100}, {100, 120}, Swipe::Left, "Left"},
      {false, {100, 100}, {300, 80}, Swipe::Right, "Right"},
      {true, {100, 100}, {300, 80}, Swipe::Right, "Right"},
  };
  for (const Case& c : cases) {
    log->Clear();
    SwipeManager::SwipeDirection = c.expected == Swipe::Up ? Swipe::Down : Swipe::Up;  // not the answer
    if (c.mouse) {
      MousePress(c.from, c.to);
    } else {
      TouchPress(c.from, c.to);
    }
    const Swipe seen = SwipeManager::SwipeDirection;  // read on the frame of the release
    const std::string what = std::string(c.mouse ? "mouse " : "touch ") + std::to_string(int(c.from.x)) + "," +
                             std::to_string(int(c.from.y)) + " to " + std::to_string(int(c.to.x)) + "," +
                             std::to_string(int(c.to.y));
    EXPECT_EQ(seen, c.expected) << what;
    if (c.logText) {
      EXPECT_EQ(log->Texts(), std::vector<std::string>{c.logText}) << what;
    } else {
      EXPECT_TRUE(log->Texts().empty()) << what;
    }
  }
}

TEST_F(RawSwipes, OnlyTheFirstFingerCounts) {
  input().FeedTouch(0, TouchPhase::Began, {100, 100});
  input().FeedTouch(1, TouchPhase::Began, {500, 500});
  world.Step();
  input().FeedTouch(1, TouchPhase::Ended, {500, 900});  // the second finger's swipe is not looked at
  world.Step();
  EXPECT_EQ(SwipeManager::SwipeDirection, Swipe::None);
  input().FeedTouch(0, TouchPhase::Ended, {300, 100});
  world.Step();
  EXPECT_EQ(SwipeManager::SwipeDirection, Swipe::Right);
}

TEST_F(RawSwipes, ATouchSwipeHoldsButAMouseFrameWithoutAPressClearsIt) {
  TouchPress({100, 100}, {100, 300});
  world.Step();  // no touch left: mouse input, and the button did not go down
  EXPECT_EQ(SwipeManager::SwipeDirection, Swipe::None);

  input().FeedTouch(0, TouchPhase::Began, {100, 100});
  world.Step();
  input().FeedTouch(0, TouchPhase::Ended, {100, 300});
  world.Step();
  EXPECT_EQ(SwipeManager::SwipeDirection, Swipe::Up);
  input().FeedTouch(1, TouchPhase::Began, {10, 10});  // a touch still down: the value holds
  world.Step();
  EXPECT_EQ(SwipeManager::SwipeDirection, Swipe::Up);
}

}  // namespace
}  // namespace tf
