#pragma once
// The fireplace at the end of a level: the fire's sound grows louder as the player comes near,
// the level-end sequence (progress recorded, the player stopped and sitting, the camera rig
// moving in and zooming), and the dialog condition that holds once the level is finished.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween.h"
#include "game/common/interfaces.h"

namespace tf {

class AudioSource;

class Fireplace : public Component, public IDialogCondition {
  TF_COMPONENT(Fireplace)
 public:
  static constexpr const char* kCameraRigName = "CameraTarget";
  static constexpr float kZoomDuration = 4.0f;
  static constexpr float kFarDistance = 10.0f;
  static constexpr float kNearDistance = 2.0f;
  static constexpr float kFarVolume = 0.15f;
  static constexpr float kMiddleVolume = 0.25f;
  static constexpr float kNearVolume = 0.45f;

  Handle<AudioSource> _fireSource;
  bool _playedFinishSequence = false;
  // Level data: where the camera rig goes, and the orthographic size it zooms to.
  Vec3 _zoomEndPos{0.f};
  float zoomSize = 0.f;

  // The volume the fire heads for with the player at this distance.
  static float TargetVolume(float distance);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  bool DialogCondition() override;
  // The level-end sequence. No latch: every call runs it again and restarts both camera tweens
  // from where the rig and the camera are.
  void TriggerLevelFinished();

 private:
  void NotePlayerInside(Collider& other);
  void MoveCameraRig();
  Handle<Object> _rig;
  Tween _rigTween;
  Tween _zoomTween;
};

}  // namespace tf
