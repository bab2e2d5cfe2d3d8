#pragma once
// Keeps a world that draws offscreen to the wall clock: the game steps at its fixed step as
// always, and a frame is drawn only when, drawn as long as the last drawn frame took, it would
// be done by the game's time at its end; the others are not drawn. A machine that draws slower than the game's frame rate (a software rasteriser)
// then still plays in real time, at fewer pictures a second; a fast one draws every frame and
// runs ahead of the clock. Nothing of the game depends on a frame being drawn (the particles
// move on either way), so a picture taken afterwards is the same.
#include <cstdint>
#include <functional>

#include "engine/core/world.h"

namespace tf::platform {

class RealTimeDrawing final : public WorldModule {
 public:
  using Clock = std::function<double()>;  // seconds, never going back

  explicit RealTimeDrawing(World& world);

  // Keeps time from now on; an empty clock is the steady clock. The world's render module
  // must be drawing every frame until then.
  void Start(Clock clock = {});
  void OnPhase(FramePhase phase) override;

  int64_t FramesDrawn() const { return _drawn; }
  int64_t FramesDropped() const { return _dropped; }
  // Wall time and game time (unscaled) since Start.
  double WallSeconds() const;
  double GameSeconds() const;

 private:
  World& _world;
  Clock _clock;
  double _wallStart = 0.0;
  double _gameStart = 0.0;
  double _frameStart = -1.0;  // wall seconds since Start when the frame under way began
  bool _drawing = false;       // whether that frame draws
  double _drawCost = 0.0;      // how long the last drawn frame took
  int64_t _drawn = 0;
  int64_t _dropped = 0;
};

}  // namespace tf::platform
