#pragma once
// A camera's view and projection as GL wants them, matching the engine camera's own
// conventions (it looks along its +z with +x to the right of the screen and +y up; screen
// points are pixels from the bottom-left), so that what is drawn at a pixel is what
// Camera::ScreenPointToRay finds there.
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace tf::platform {

struct CameraView {
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Mat4 viewProjection{1.f};
  Vec3 position{0.f};
  Vec3 forward{0.f, 0.f, 1.f};
  Vec3 right{1.f, 0.f, 0.f};
  Rect viewport;  // pixels
  // Pixels across one world unit at unit distance (orthographic: at any distance).
  float pixelsPerUnit = 1.f;
};

CameraView ViewOf(const Camera& camera, Vec2 screen);

// Where a world point lands in pixels (x, y from the bottom-left), for tests and picking.
Vec2 ProjectToPixels(const CameraView& view, Vec3 world);

}  // namespace tf::platform
