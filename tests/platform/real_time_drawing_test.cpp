// Drawing offscreen in real time: a frame is drawn only when it can be done by the game's time
// at its end, so a slow drawer keeps to the clock at fewer pictures a second, and a fast one
// draws every frame.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/desktop/real_time_drawing.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace tf::platform::test {
namespace {

TEST(RealTimeDrawing, DrawsWhatTheClockAllowsAndStaysWithinOneDrawOfTheGame) {
  constexpr float kStep = 1.f / 60.f;
  constexpr int kFrames = 600;  // ten seconds of play
  struct Case {
    const char* machine;
    double drawSeconds;  // a frame that is drawn
    double stepSeconds;  // one that is not
    int minDrawn, maxDrawn;
  } cases[] = {
      {"draws faster than the game's step", 0.005, 0.001, kFrames, kFrames},
      {"draws in three steps", 0.050, 0.001, 170, 210},
      {"draws in half a second", 0.500, 0.001, 18, 21},
      {"cannot even play the game in real time", 0.500, 0.030, 0, 1},
  };
  for (const Case& c : cases) {
    World world;
    auto& drawing = world.GetModule<RealTimeDrawing>();
    double now = 100.0;
    drawing.Start([&] { return now; });
    for (int i = 0; i < kFrames; ++i) {
      const int64_t before = drawing.FramesDrawn();
      world.Step(kStep);
      now += drawing.FramesDrawn() > before ? c.drawSeconds : c.stepSeconds;
    }
    EXPECT_EQ(drawing.FramesDrawn() + drawing.FramesDropped(), kFrames) << c.machine;
    EXPECT_GE(drawing.FramesDrawn(), c.minDrawn) << c.machine;
    EXPECT_LE(drawing.FramesDrawn(), c.maxDrawn) << c.machine;
    EXPECT_NEAR(drawing.GameSeconds(), kFrames * double(kStep), 1e-3) << c.machine;
    if (c.stepSeconds < kStep) {
      EXPECT_LE(drawing.WallSeconds(), drawing.GameSeconds() + c.drawSeconds) << c.machine;
    }
  }
}

}  // namespace
}  // namespace tf::platform::test
#endif
