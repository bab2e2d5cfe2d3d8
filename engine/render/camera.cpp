/*
 * Turns a camera's transform and lens settings into a View, and uses that to convert between
 * screen pixels and world positions. The three conversions each build the View anew, so they
 * follow the current transform, viewport and screen size. Enabled cameras sit in the world's
 * CameraList, which Main searches by tag.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace tf {

TF_REGISTER_ENUM(DepthTextureMode, "None", "Depth", "DepthNormals", "MotionVectors");

TF_REGISTER_COMPONENT(Camera) {
  type.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearColor", &Camera::clearColor)
      .Field("rect", &Camera::rect)
      .Field("depthTextureMode", &Camera::depthTextureMode)
      .Op("SetOrthographicSize", &Camera::SetOrthographicSize);
}

namespace {
// A zero divisor gives 0, so an empty viewport has aspect 0 instead of infinity or NaN.
float Ratio(float a, float b) { return b != 0.f ? a / b : 0.f; }
}  // namespace

Camera* Camera::Main(World& world) {
  CameraList* list = world.FindModule<CameraList>();
  if (!list) return nullptr;
  // The list is in order of enabling, so with several tagged cameras, disabling and re-enabling
  // one puts it behind the others.
  for (Camera* c : list->Cameras()) {
    if (c->IsActiveAndEnabled() && c->GetObject().CompareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

void Camera::OnEnable() { GetWorld().GetModule<CameraList>().Add(*this); }

void Camera::OnDisable() {
  if (CameraList* list = GetWorld().FindModule<CameraList>()) list->Remove(*this);
}

float Camera::Aspect() const { return AspectFor(GetWorld().GetModule<Input>().ScreenSize()); }

float Camera::AspectFor(Vec2 screenSize) const {
  const Rect r = PixelRectFor(screenSize);
  return Ratio(r.width, r.height);
}

Rect Camera::PixelRect() const { return PixelRectFor(GetWorld().GetModule<Input>().ScreenSize()); }

// A viewport reaching past the screen is cut to it.
Rect Camera::PixelRectFor(Vec2 screen) const {
  // The edges are clamped, not the size: x -0.25 with width 1 gives edges 0 and 0.75, which is 600
  // pixels of an 800 pixel wide screen.
  const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
  const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
  return {x0 * screen.x, y0 * screen.y, std::max(0.f, x1 - x0) * screen.x, std::max(0.f, y1 - y0) * screen.y};
}

Camera::View Camera::MakeView() const {
  const Transform& t = GetTransform();
  const Quat q = t.Rotation();
  View v;
  v.position = t.Position();
  v.right = q * Vec3{1.f, 0.f, 0.f};
  v.up = q * Vec3{0.f, 1.f, 0.f};
  v.forward = q * Vec3{0.f, 0.f, 1.f};
  v.pixels = PixelRect();
  // A 60 degree field of view gives tan(30 degrees), about 0.577, the half height one unit ahead.
  v.halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
  v.halfWidth = v.halfHeight * Ratio(v.pixels.width, v.pixels.height);
  return v;
}

namespace {
// Screen pixels to -1..1 across the viewport.
Vec2 ToNdc(const Rect& px, Vec3 s) {
  // For a viewport 800 pixels wide starting at 0, pixel 0 gives -1, pixel 400 gives 0 and pixel
  // 600 gives 0.5.
  return {Ratio(s.x - px.x, px.width) * 2.f - 1.f, Ratio(s.y - px.y, px.height) * 2.f - 1.f};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vec3 screenPoint) const {
  const View v = MakeView();
  const Vec2 ndc = ToNdc(v.pixels, screenPoint);
  const Vec3 across = v.right * (ndc.x * v.halfWidth) + v.up * (ndc.y * v.halfHeight);
  if (orthographic) return {v.position + across + v.forward * nearClipPlane, v.forward};
  const Vec3 through = v.forward + across;  // one unit ahead, so scaling by the near distance lands on it
  return {v.position + through * nearClipPlane, glm::normalize(through)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
  const View v = MakeView();
  const Vec3 local = worldPoint - v.position;
  const float z = glm::dot(local, v.forward);
  // For a point behind a perspective camera z is negative and so is the spread, which mirrors x
  // and y; callers should check the sign of z before using the pixels.
  const float spread = orthographic ? 1.f : z;  // perspective widens with distance
  const float nx = Ratio(glm::dot(local, v.right), v.halfWidth * spread);
  const float ny = Ratio(glm::dot(local, v.up), v.halfHeight * spread);
  return {v.pixels.x + (nx + 1.f) * 0.5f * v.pixels.width, v.pixels.y + (ny + 1.f) * 0.5f * v.pixels.height, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
  const View v = MakeView();
  const Vec2 ndc = ToNdc(v.pixels, screenPoint);
  const Vec3 across = v.right * (ndc.x * v.halfWidth) + v.up * (ndc.y * v.halfHeight);
  if (orthographic) return v.position + across + v.forward * screenPoint.z;
  // The sum is left unnormalised because z counts along the view direction, not along the slanted
  // ray: z 10 lands 10 units ahead at the centre and at a corner alike.
  return v.position + (v.forward + across) * screenPoint.z;
}

void CameraList::Add(Camera& camera) {
  // A camera already listed keeps its place and is not doubled.
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void CameraList::Remove(Camera& camera) {
  // The remaining cameras keep their order, on which the choice in Main depends.
  _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), &camera), _cameras.end());
}

}  // namespace tf
