#pragma once
// The part of a camera's viewport that its meshes, shadows and particles may cover, kept in
// square cells. Everywhere else the camera shows its backdrop alone, a gradient far too smooth
// for the FXAA pass to find an edge in, so that pass runs over the covered cells only: a
// software rasteriser pays for every pixel a pass covers, whatever the pass then does.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "platform/render/camera_view.h"
#include "platform/render/scene_collector.h"

namespace tf::platform {

class DrawnRegion {
 public:
  static constexpr int kCell = 16;  // pixels a side

  // What `list` may cover through `view` (all of the viewport for a perspective camera, whose
  // bounds are not worked out here).
  void Collect(const SceneDrawList& list, const CameraView& view, bool orthographic);

  // Empty, over the viewport (pixels of the target).
  void Reset(const Rect& viewport);
  void CoverAll();
  // The cells under the square of `radius` pixels around `centre`, widened by two pixels for
  // the outer side of an edge there.
  void Cover(Vec2 centre, float radius);
  // The covered cells as rectangles in pixels, one for each run of cells along a row, clipped
  // to the viewport.
  const std::vector<Rect>& Runs();

 private:
  Rect _viewport;
  int _columns = 0, _rows = 0;
  std::vector<uint8_t> _cells;
  std::vector<Rect> _runs;
};

}  // namespace tf::platform
