#include "platform/desktop/frame_limiter.h"

namespace tf::platform {

FrameLimiter::FrameLimiter(double framesPerSecond) : _period(framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 0.0) {}

void FrameLimiter::SetFramesPerSecond(double framesPerSecond) {
  const double period = 1.0 / (framesPerSecond > 0.0 ? framesPerSecond : kTargetFrameRate);
  if (period == _period) return;
  if (_next >= 0.0) _next += period - _period;  // the frame under way keeps its start
  _period = period;
}

double FrameLimiter::Delay(double now) {
  if (_next < 0.0 || now >= _next) {
    // The first frame, or a late one: the next frame is one period from now.
    _next = now + _period;
    return 0.0;
  }
  const double wait = _next - now;
  _next += _period;
  return wait;
}

}  // namespace tf::platform
