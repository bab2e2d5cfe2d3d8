#pragma once
// The level camera's set-up for the device: a depth texture, FXAA in place of the
// post-processing stack, one more unit of view on displays taller than 1920 pixels, a zoom step
// between fixed limits and a position shake.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/common/singleton_slot.h"

namespace tf {

class CameraManager : public Component {
  TF_COMPONENT(CameraManager)
 public:
  struct ShakeData {
    float Delay = 0.f;     // carried; the shake has no delay
    float Duration = 0.f;  // seconds
    int32_t Loops = 0;     // carried
    float Randomness = 90.f;  // degrees
    bool To = false;          // carried
    Vec3 ToOrFromVector3{0.f};  // strength per axis, world units
    int32_t Vibratio = 10;

    ShakeData() = default;
    ShakeData(float duration, float delay, bool to, Vec3 toOrFromVector3, int32_t vibratio, int32_t loops,
              float randomness)
        : Delay(delay), Duration(duration), Loops(loops), Randomness(randomness), To(to),
          ToOrFromVector3(toOrFromVector3), Vibratio(vibratio) {}
  };

  static constexpr float TALL_DISPLAY_HEIGHT = 1920.f;

  bool useFxaaInsteadPpStack = true;
  Handle<Camera> mainCamera;

  static CameraManager* Instance() { return _instance.Get(); }
  static void SetInstance(CameraManager* manager);

  void CameraZoom(float zoomMultiplier);
  void CameraShake(const ShakeData& shakeData);

  void Awake() override;
  void Start() override;

 private:
  static constexpr float _maxOrthoSize = 13.f;
  static constexpr float _minOrthoSize = 8.f;
  static SingletonSlot<CameraManager> _instance;

  void UseFxaaInsteadOfStack();
};

// Starts position shakes from ShakeData.
class CameraShaker {
 public:
  // The tween, or an empty one when the duration is 0 or less.
  static Tween Shake(const CameraManager::ShakeData& shakeData, Object& shakedObject);
};

}  // namespace tf
