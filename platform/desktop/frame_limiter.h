#pragma once
// Keeps a window's frames at the game's target rate: how long to wait before the next frame.
// A frame that comes late starts the count again instead of hurrying the ones after it.

namespace tf::platform {

class FrameLimiter {
 public:
  static constexpr double kTargetFrameRate = 60.0;

  explicit FrameLimiter(double framesPerSecond = kTargetFrameRate);
  // Called when a frame is done, with the time now in seconds; returns the seconds to wait
  // before the next one starts.
  double Delay(double now);
  // A new target, from the next frame on; 0 or less means the default of 60.
  void SetFramesPerSecond(double framesPerSecond);
  double Period() const { return _period; }

 private:
  double _period;
  double _next = -1.0;  // when the next frame may start
};

}  // namespace tf::platform
