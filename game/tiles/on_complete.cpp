/*
 * Content calls these operations when an entry tween ends. The two completion handlers each test a
 * condition on the player and then share SetPlayerDown, which frees the player from its parent,
 * places it relative to this object and starts the stand-up routine.
 */
#include "game/tiles/on_complete.h"

#include "engine/core/object.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/common/game_types.h"

namespace tf {

TF_REGISTER_COMPONENT(OnComplete) {
  type.Op("OnCompleteAction", &OnComplete::OnCompleteAction)
      .Op("OnCompleteActionOtherTile", &OnComplete::OnCompleteActionOtherTile)
      .Op("DetachPlayer", &OnComplete::DetachPlayer)
      .Op("DetachPlayerFromAnotherTile", &OnComplete::DetachPlayerFromAnotherTile);
}

void OnComplete::OnCompleteAction() {
  const Player* player = Player::Instance();
  if (player && player->shouldStartAtStartingPoint) DetachPlayer();
}

void OnComplete::OnCompleteActionOtherTile(Object*) {
  const Player* player = Player::Instance();
  // Here startHere has to be set, while the other handler tests a flag; the player lands exactly
  // at this object's position.
  if (player && player->startHere.Get()) DetachPlayerFromAnotherTile(0.f);
}

void OnComplete::DetachPlayer() { SetPlayerDown(GlobalProperties::GROUND_HEIGHT); }

void OnComplete::DetachPlayerFromAnotherTile(float height) { SetPlayerDown(height); }

void OnComplete::SetPlayerDown(float height) {
  Player* player = Player::Instance();
  if (!player) return;
  Object& body = player->GetObject();
  body.SetParent(nullptr, true);
  // The height is added to this object's y: at (2, 1, 5) with a height of 0.5, the player lands at
  // (2, 1.5, 5).
  body.GetTransform().SetPosition(GetTransform().Position() + Vec3{0.f, height, 0.f});
  StartRoutine(StandUp());
}

Routine OnComplete::StandUp() {
  PlayerAnimator* animator = PlayerAnimator::Instance();
  if (!animator) co_return;
  animator->StopKneel();
  animator->StartUp();
  if (!animator->IsAnimationPlaying("Kneel")) co_return;
  // The wait spans frames, so the animator is held by a handle and tested again before each look.
  const Handle<PlayerAnimator> held(animator);
  while (held.Get() && !held.Get()->IsAnimationPlaying("Up")) co_await NextFrame{};
}

}  // namespace tf
