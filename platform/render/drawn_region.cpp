/*
 * Marks the cells of a viewport grid that drawn things may touch, then turns them into rectangles.
 * Collect starts with Reset, projects each instance, shadow and sprite to a pixel centre and
 * radius, and hands these to Cover; Runs then reads the grid. The estimate leans towards too many
 * cells, since a missed one would lose its smoothing.
 */
#include "platform/render/drawn_region.h"

#include <algorithm>
#include <cmath>

namespace tf::platform {

void DrawnRegion::Reset(const Rect& viewport) {
  _viewport = viewport;
  // Rounded up so a partial cell at the edge counts: 100 pixels need 7 columns. Such a row holds
  // at most 4 separate runs, on alternate cells.
  _columns = std::max(0, int(std::ceil(viewport.width / float(kCell))));
  _rows = std::max(0, int(std::ceil(viewport.height / float(kCell))));
  _cells.assign(size_t(_columns) * size_t(_rows), 0);
  // As many runs as a row can hold, so that a frame with more of them allocates nothing.
  _runs.reserve(size_t(_rows) * size_t((_columns + 1) / 2));
}

void DrawnRegion::CoverAll() { std::fill(_cells.begin(), _cells.end(), uint8_t(1)); }

void DrawnRegion::Cover(Vec2 centre, float radius) {
  constexpr float kMargin = 2.f;
  const float r = radius + kMargin;
  // In cells from the viewport's corner. With that corner at 0, centre 40 and radius 6 widen to 32
  // to 48, which marks cells 2 and 3.
  const Vec2 lo = (centre - Vec2{r} - _viewport.Min()) / float(kCell);
  const Vec2 hi = (centre + Vec2{r} - _viewport.Min()) / float(kCell);
  // Not finite (a degenerate transform): cover everything rather than guess.
  if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) {
    CoverAll();
    return;
  }
  // Wholly outside shapes must leave here, or the clamping below could mark edge cells for them.
  if (hi.x < 0.f || hi.y < 0.f || lo.x >= float(_columns) || lo.y >= float(_rows)) return;
  const int x0 = std::max(0, int(lo.x)), x1 = std::min(_columns - 1, int(hi.x));
  const int y0 = std::max(0, int(lo.y)), y1 = std::min(_rows - 1, int(hi.y));
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = &_cells[size_t(y) * size_t(_columns)];
    std::fill(row + x0, row + x1 + 1, uint8_t(1));
  }
}

const std::vector<Rect>& DrawnRegion::Runs() {
  _runs.clear();
  const Vec2 end = _viewport.Max();
  for (int y = 0; y < _rows; ++y) {
    const uint8_t* row = &_cells[size_t(y) * size_t(_columns)];
    for (int x = 0; x < _columns;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < _columns && row[x]) ++x;
      const float left = _viewport.x + float(first * kCell), bottom = _viewport.y + float(y * kCell);
      // The last cell may stick out of the viewport: 7 columns end at 112, cut to 100 for a width
      // of 100.
      const float right = std::min(end.x, _viewport.x + float(x * kCell));
      const float top = std::min(end.y, bottom + float(kCell));
      _runs.push_back({left, bottom, right - left, top - bottom});
    }
  }
  return _runs;
}

namespace {
// The radius of a sphere around an instance's mesh: the corner of the box of its half extents
// turned and scaled by the model matrix.
float WorldRadius(const Mat4& model, Vec3 halfExtents) {
  // Absolute values give the furthest any corner reaches along each axis. Half extents of 0.5
  // scaled by 2 give (1, 1, 1), a radius of about 1.73.
  const Vec3 e = glm::abs(Vec3(model[0])) * halfExtents.x + glm::abs(Vec3(model[1])) * halfExtents.y +
                 glm::abs(Vec3(model[2])) * halfExtents.z;
  return glm::length(e);
}
}  // namespace

void DrawnRegion::Collect(const SceneDrawList& list, const CameraView& view, bool orthographic) {
  Reset(view.viewport);
  // The pixel scale is the same at any depth only without perspective, and the radii below depend
  // on that.
  if (!orthographic) {
    CoverAll();
    return;
  }
  const float ppu = view.pixelsPerUnit;
  for (int m = 0; m < kPrimitiveMeshCount; ++m) {
    const Vec3 half = PrimitiveHalfExtents(static_cast<PrimitiveMesh>(m));
    for (const auto* instances : {&list.opaque[size_t(m)], &list.transparent[size_t(m)]}) {
      for (const MeshInstance& i : *instances) Cover(ProjectToPixels(view, Vec3(i.model[3])), WorldRadius(i.model, half) * ppu);
    }
  }
  for (const ShadowBlob& s : list.shadows) Cover(ProjectToPixels(view, s.centre), s.radius * 1.5f * ppu);
  // The size is a full width, hence the half, and a sprite counts as at least one pixel wide.
  for (const PointSprite& p : list.points) Cover(ProjectToPixels(view, p.position), 0.5f * std::max(1.f, p.size * ppu));
}

}  // namespace tf::platform
