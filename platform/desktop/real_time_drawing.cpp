/*
 * Chooses at the start of each frame whether to draw it, from the wall time and game time since
 * Start and the cost of the last drawn frame.
 */
#include "platform/desktop/real_time_drawing.h"

#include <chrono>

#include "platform/render/renderer.h"

namespace tf::platform {

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealTimeDrawing::RealTimeDrawing(World& world) : _world(world) { world.Subscribe(FramePhase::Input, *this); }

void RealTimeDrawing::Start(Clock clock) {
  _clock = clock ? std::move(clock) : Clock(SteadySeconds);
  _wallStart = _clock();
  _gameStart = _world.GetTime().unscaledTime;
  _frameStart = -1.0;
  _drawing = false;
  _drawCost = 0.0;
  _drawn = _dropped = 0;
}

double RealTimeDrawing::WallSeconds() const { return _clock ? _clock() - _wallStart : 0.0; }
double RealTimeDrawing::GameSeconds() const { return _world.GetTime().unscaledTime - _gameStart; }

// At the frame's start, before its render phase: the game's time already counts this frame.
void RealTimeDrawing::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input || !_clock) return;
  const double now = WallSeconds();
  if (_drawing) _drawCost = now - _frameStart;
  _frameStart = now;
  // With a cost of 0.05 s and game time at 1.00 s, a frame begun at wall time 0.94 s is drawn
  // (0.99) and one begun at 0.96 s is dropped (1.01).
  _drawing = now + _drawCost <= GameSeconds();
  _world.GetModule<RenderModule>().SetDrawEveryFrame(_drawing);
  ++(_drawing ? _drawn : _dropped);
}

}  // namespace tf::platform
