// The frame cap: frames start a period apart; a late frame does not make the next ones hurry.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/desktop/frame_limiter.h"

#include <gtest/gtest.h>

namespace tf::platform::test {
namespace {

TEST(FrameLimiter, WaitsOutTheRestOfEachSixtiethOfASecond) {
  FrameLimiter limiter;
  const double p = 1.0 / 60.0;
  struct Step {
    double doneAt;  // when the frame's work ended
    double wait;
  } steps[] = {
      {0.000, 0.0},            // the first frame starts the clock
      {0.004, p - 0.004},      // quick work: wait for the period
      {p + 0.010, p - 0.010},  // the next frame began at p
      {3 * p + 0.005, 0.0},    // late: no wait...
      {3 * p + 0.006, p - 0.001},  // ...and the count starts again from the late frame
  };
  double now = 0.0;
  for (const Step& s : steps) {
    now = s.doneAt;
    EXPECT_NEAR(limiter.Delay(now), s.wait, 1e-9) << "at " << now;
  }
}

TEST(FrameLimiter, TargetIsTheGamesSixtyFrames) {
  EXPECT_DOUBLE_EQ(FrameLimiter().Period(), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(FrameLimiter(0.0).Delay(1.0), 0.0) << "no cap";
}

TEST(FrameLimiter, FollowsANewTargetFromTheFrameUnderWay) {
  FrameLimiter limiter;
  EXPECT_DOUBLE_EQ(limiter.Delay(0.0), 0.0);
  limiter.SetFramesPerSecond(30.0);
  EXPECT_NEAR(limiter.Delay(0.010), 1.0 / 30.0 - 0.010, 1e-9) << "the frame that began at 0 lasts a thirtieth";
  limiter.SetFramesPerSecond(0.0);
  EXPECT_DOUBLE_EQ(limiter.Period(), 1.0 / 60.0) << "no target: the default";
}

}  // namespace
}  // namespace tf::platform::test
#endif
