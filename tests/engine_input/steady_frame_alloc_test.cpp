// Feeding input and running the recognizers and pointer routing must not touch the heap once
// warm. This program counts allocations by replacing the global allocator (nothing else here
// minds).
#include <gtest/gtest.h>

#include <new>

#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/long_press_gesture.h"
#include "engine/input/swipe_gesture.h"
#include "engine/input/tap_gesture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

TEST(SteadyInputFrame, PressesMovesAndLiftsUnderRecognizersAndAButtonAllocateNothing) {
  World world;
  Input& input = world.GetModule<Input>();
  GestureSystem& gestures = world.GetModule<GestureSystem>();
  SwipeGestureRecognizer swipe;
  TapGestureRecognizer tap;
  LongPressGestureRecognizer longPress;
  int reports = 0;
  for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(&swipe), static_cast<GestureRecognizer*>(&tap),
                               static_cast<GestureRecognizer*>(&longPress)}) {
    r->stateUpdated = [&](GestureRecognizer&) { ++reports; };
    gestures.AddGesture(*r);
  }
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& buttonObject = world.CreateObject("Button", &canvas);
  buttonObject.AddComponent<RectTransform>();
  int clicks = 0;
  buttonObject.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

  // A press on the button and a finger elsewhere that rest, then wander slowly.
  // Every 30 frames both fingers lift and come down again, so presses and lifts are measured too.
  auto frame = [&](int i) {
    if (i % 30 == 0) {
      input.FeedTouch(0, TouchPhase::Began, {540, 960});
      input.FeedTouch(1, TouchPhase::Began, {100, 100});
    } else if (i % 30 == 29) {
      input.FeedTouch(0, TouchPhase::Ended, {540, 960});
      input.FeedTouch(1, TouchPhase::Ended, {100, 100});
    } else if (i % 30 > 20) {
      input.FeedTouch(0, TouchPhase::Moved, {540.f + float(i % 3), 960});
      input.FeedTouch(1, TouchPhase::Moved, {100.f + float(i % 7), 100});
    }
    input.FeedMousePosition({float(i % 50), 5});
    world.Step();
  };
  for (int i = 0; i < 60; ++i) frame(i);
  const long before = CountedAllocations();
  for (int i = 60; i < 150; ++i) frame(i);
  EXPECT_EQ(CountedAllocations() - before, 0);
  EXPECT_GT(reports, 0) << "the recognizers were at work";
  EXPECT_GT(clicks, 1) << "the button was clicked in the measured frames";
}

}  // namespace
}  // namespace tf
