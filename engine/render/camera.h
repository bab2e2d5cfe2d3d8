#pragma once
// A camera as data: the front end renders through it; headless code asks it for rays.
//
// Conventions: the camera looks along its transform's +z, with its +x to the right of the screen
// and its +y up the screen. Screen points are pixels with the origin at the bottom-left corner of
// the screen and y up; the z of a screen point is the distance in front of the camera along its
// view direction. A level's orthographic camera is simply a rotated transform (pitched about x,
// turned about y) with `orthographic` set.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"
#include "engine/render/rect.h"

namespace tf {

enum class DepthTextureMode { None, Depth, DepthNormals, MotionVectors };

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component, public IOrthoSizeTarget {
  TF_COMPONENT(Camera)
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view's height, world units
  float fieldOfView = 60.f;      // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;  // draw order among cameras
  Color clearColor{0.19f, 0.3f, 0.47f, 1.f};
  Rect rect{0.f, 0.f, 1.f, 1.f};  // normalised viewport
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* Main(World& world);

  float GetOrthographicSize() const override { return orthographicSize; }
  void SetOrthographicSize(float size) override { orthographicSize = size; }

  // Width over height of the camera's viewport on the world's screen (or the given one).
  float Aspect() const;
  float AspectFor(Vec2 screenSize) const;
  // The viewport in screen pixels.
  Rect PixelRect() const;
  Rect PixelRectFor(Vec2 screenSize) const;

  // The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  // Pixels x, y and the distance in front of the camera as z.
  Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
  // The world point at screen x, y and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct View {
    Vec3 position, right, up, forward;
    Rect pixels;
    float halfWidth, halfHeight;  // at distance 1 (perspective) or absolute (orthographic)
  };
  View MakeView() const;
};

// The enabled cameras of a world, so that looking for the main one never walks the scene.
class CameraList final : public WorldModule {
 public:
  explicit CameraList(World&) {}
  void Add(Camera& camera);
  void Remove(Camera& camera);
  const std::vector<Camera*>& Cameras() const { return _cameras; }

 private:
  std::vector<Camera*> _cameras;
};

}  // namespace tf
