/*
 * Steers the fire's volume each frame from the player's distance, and runs the level-end sequence
 * when TriggerLevelFinished is called. The sequence passes the finish to the game manager, blocks
 * moves through PlayerMovement's static flag, starts the sitting and ends with the camera tweens.
 * DialogCondition reads the manager's flag rather than the local latch, so it holds after
 * FinishLevel whoever called it.
 */
#include "game/flow/fireplace.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/flow/game_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(Fireplace) {
  type.Field("_playedFinishSequence", &Fireplace::_playedFinishSequence)
      .Field("_zoomEndPos", &Fireplace::_zoomEndPos)
      .Field("zoomSize", &Fireplace::zoomSize)
      .Op("TriggerLevelFinished", &Fireplace::TriggerLevelFinished);
}

float Fireplace::TargetVolume(float distance) {
  // The bounds belong to the outer steps: exactly 10 gives 0.15 and exactly 2 gives 0.45, while 5
  // gives 0.25.
  if (distance >= kFarDistance) return kFarVolume;
  if (distance > kNearDistance) return kMiddleVolume;
  return kNearVolume;
}

void Fireplace::Start() { _fireSource = GetObject().GetComponent<AudioSource>(); }

// The volume closes the gap to its target by a fraction equal to the frame time each frame.
void Fireplace::Update() {
  Player* player = Player::Instance();
  AudioSource* source = _fireSource.Get();
  if (!player || !source) return;
  const float d = glm::distance(player->GetTransform().Position(), GetTransform().Position());
  // Clamped so that a frame longer than a second lands on the target instead of overshooting it.
  // At 1/60 s, a volume of 0.15 heading for 0.45 rises by 0.005.
  const float t = std::clamp(GetWorld().GetTime().deltaTime, 0.f, 1.f);
  source->SetVolume(glm::mix(source->GetVolume(), TargetVolume(d), t));
}

void Fireplace::OnTriggerEnter(Collider& other) { NotePlayerInside(other); }
void Fireplace::OnTriggerStay(Collider& other) { NotePlayerInside(other); }

// Only the latch changes; nothing reads it in the game.
void Fireplace::NotePlayerInside(Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  GameManager* manager = GameManager::Instance();
  if (manager && manager->levelFinished && !_playedFinishSequence) _playedFinishSequence = true;
}

bool Fireplace::DialogCondition() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->levelFinished;
}

void Fireplace::TriggerLevelFinished() {
  if (GameManager* manager = GameManager::Instance()) manager->FinishLevel();
  PlayerMovement::playerCanMove = false;
  if (PlayerAnimator* animator = PlayerAnimator::Instance()) animator->StartSit();
  MoveCameraRig();
}

void Fireplace::MoveCameraRig() {
  World& world = GetWorld();
  // The sequence runs on every frame of the last move: look the rig up by name only once.
  Object* rig = _rig.Get();
  // A held rig that is gone, renamed or inactive is looked up again, and the handle takes the
  // result even when it is null.
  if (!rig || rig->Name() != kCameraRigName || !rig->ActiveInHierarchy()) {
    rig = world.Find(kCameraRigName);
    _rig = rig;
  }
  if (!rig) return;
  // The earlier tween is killed first, or two would write the rig's position at once. Each call
  // starts a fresh four seconds, so the move ends four seconds after the last call.
  _rigTween.Kill();
  _rigTween = Tweens::Move(world, *rig, _zoomEndPos, kZoomDuration).SetEase(Ease::InOutCubic).SetSnapping(false);
  Camera* camera = rig->GetComponentInChildren<Camera>();
  if (!camera) return;
  _zoomTween.Kill();
  _zoomTween = Tweens::OrthoSize(world, *camera, zoomSize, kZoomDuration).SetEase(Ease::InOutCubic);
}

}  // namespace tf
