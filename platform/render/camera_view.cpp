/*
 * Builds the matrices and pixel scale for drawing through an engine camera, and projects world
 * points with them. ViewOf derives the view from the camera's rotation and position, then picks an
 * orthographic or perspective projection. ProjectToPixels takes that result, so both share one
 * viewport and one matrix.
 */
#include "platform/render/camera_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"

namespace tf::platform {

CameraView ViewOf(const Camera& camera, Vec2 screen) {
  CameraView v;
  const Transform& t = camera.GetTransform();
  const Quat q = t.Rotation();
  v.position = t.Position();
  v.forward = q * Vec3{0.f, 0.f, 1.f};
  v.right = q * Vec3{1.f, 0.f, 0.f};
  const Vec3 up = q * Vec3{0.f, 1.f, 0.f};
  v.viewport = camera.PixelRectFor(screen);
  // Rows of the view: right, up, and backwards (GL looks down its -z).
  Mat4 view{1.f};
  for (int c = 0; c < 3; ++c) {
    view[c][0] = v.right[c];
    view[c][1] = up[c];
    view[c][2] = -v.forward[c];
  }
  // The camera's position is moved to the origin. A camera at (0, 0, -10) looking along +z puts
  // the world origin at view z -10, in front of a GL camera.
  view[3] = Vec4{-glm::dot(v.right, v.position), -glm::dot(up, v.position), glm::dot(v.forward, v.position), 1.f};
  v.view = view;
  const float aspect = v.viewport.height > 0.f ? v.viewport.width / v.viewport.height : 1.f;
  const float nearPlane = camera.nearClipPlane;
  const float farPlane = std::max(camera.farClipPlane, nearPlane + 1e-3f);
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    // A viewport 1000 pixels high with size 5 shows 10 units, so 100 pixels each.
    v.pixelsPerUnit = h != 0.f ? v.viewport.height / (2.f * h) : 0.f;
  } else {
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.f));
    v.projection = glm::perspective(fov, aspect, std::max(nearPlane, 1e-4f), farPlane);
    // At 90 degrees and 1000 pixels high this gives 500; divide by the depth for other distances.
    v.pixelsPerUnit = v.viewport.height / (2.f * std::tan(fov * 0.5f));
  }
  v.viewProjection = v.projection * v.view;
  return v;
}

Vec2 ProjectToPixels(const CameraView& v, Vec3 world) {
  const Vec4 clip = v.viewProjection * Vec4(world, 1.f);
  // Clip space runs from -1 to 1 after the division, which a w of zero skips.
  const Vec2 ndc = clip.w != 0.f ? Vec2(clip) / clip.w : Vec2(clip);
  return {v.viewport.x + (ndc.x + 1.f) * 0.5f * v.viewport.width, v.viewport.y + (ndc.y + 1.f) * 0.5f * v.viewport.height};
}

}  // namespace tf::platform
