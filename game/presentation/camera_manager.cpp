#include "game/presentation/camera_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/post_process.h"
#include "engine/tween/tweens.h"

namespace tf {

SingletonSlot<CameraManager> CameraManager::_instance;

TF_REGISTER_COMPONENT(CameraManager) {
  type.Field("useFxaaInsteadPpStack", &CameraManager::useFxaaInsteadPpStack)
      .Field("mainCamera", &CameraManager::mainCamera)
      .Op("CameraZoom", &CameraManager::CameraZoom);
}

void CameraManager::SetInstance(CameraManager* manager) {
  if (!manager) {
    _instance.Release();
    return;
  }
  _instance.Claim(*manager);
}

void CameraManager::Awake() {
  if (Camera* main = Camera::Main(GetWorld())) main->depthTextureMode = DepthTextureMode::Depth;
  useFxaaInsteadPpStack = true;  // whatever the level data says
  Log::Info("Android build AA set to FXAA");
  _instance.Claim(*this);  // a second manager keeps out of the slot but stays
  if (useFxaaInsteadPpStack) UseFxaaInsteadOfStack();
}

void CameraManager::UseFxaaInsteadOfStack() {
  if (FxaaEffect* fxaa = GetObject().GetComponent<FxaaEffect>()) fxaa->SetEnabled(true);
  if (PostProcessLayer* layer = GetObject().GetComponent<PostProcessLayer>()) layer->SetEnabled(false);
}

void CameraManager::Start() {
  mainCamera.Reset(GetObject().GetComponent<Camera>());
  const int height = GetWorld().GetModule<Input>().ScreenHeight();
  Log::Info("Current resolution height: " + std::to_string(height));
  Camera* camera = mainCamera.Get();
  if (camera && float(height) > TALL_DISPLAY_HEIGHT) camera->orthographicSize += 1.f;
}

// Not clamped: a step past a limit stays there and later requests are ignored.
void CameraManager::CameraZoom(float zoomMultiplier) {
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  const float size = camera->orthographicSize;
  if (size < _maxOrthoSize && size > _minOrthoSize) camera->orthographicSize = size * zoomMultiplier;
}

void CameraManager::CameraShake(const ShakeData& shakeData) { CameraShaker::Shake(shakeData, GetObject()); }

Tween CameraShaker::Shake(const CameraManager::ShakeData& shakeData, Object& shakedObject) {
  // The tweens refuse a duration of 0 or less themselves, with a warning, and return none.
  // Vibratio counts the vibrations of the whole shake; the tween wants them per second.
  const float perSecond = shakeData.Duration > 0.f ? float(shakeData.Vibratio) / shakeData.Duration : 0.f;
  return Tweens::Shake(shakedObject.GetWorld(), shakedObject, shakeData.Duration, shakeData.ToOrFromVector3,
                       perSecond, shakeData.Randomness, true);
}

}  // namespace tf
