/*
 * Awake claims the singleton and looks up the start point and the ground checker, and Start then
 * places the player. From there the class works on request: it triggers the tile underfoot, starts
 * the fall or stores the position. The fall is a pair of delayed tweens plus callbacks, so
 * DetachPlayerToFall returns before the motion has begun.
 */
#include "game/actors/player.h"

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/tween/tweens.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"

namespace tf {

SingletonSlot<Player> Player::_instance;

TF_REGISTER_COMPONENT(PlayerData) { type.Field("PlayerGender", &PlayerData::PlayerGender); }

TF_REGISTER_COMPONENT(Player) {
  type.Base<Actor>()
      .Field("PlayerData", &Player::PlayerData)
      .Field("shouldStartAtStartingPoint", &Player::shouldStartAtStartingPoint)
      .Field("startHere", &Player::startHere)
      .Field("particlesReactionToPlayerFalldown", &Player::particlesReactionToPlayerFalldown)
      .Op("TriggerTile", &Player::TriggerTile)
      .Op("DetachPlayerToFall", &Player::DetachPlayerToFall)
      .Op("Save", &Player::Save);
}

bool PlayerUnusualActions::PortalActionC02L03() {
  if (PlayerAnimator* anim = PlayerAnimator::Instance()) anim->StartPortalWalkIn();
  return true;
}

void Player::Awake() {
  Actor::Awake();
  _instance.Claim(*this);
  actor_id = GetObject().Name();
  _startingPoint = GetWorld().FindWithTag("StartingPoint");
  _groundCheckerData = GetObject().GetComponentInChildren<GroundCheckerData>(true);
  playerUnusualActions = std::make_unique<PlayerUnusualActions>();
}

void Player::Start() {
  if (shouldStartAtStartingPoint) {
    if (PlayerAnimator* anim = PlayerAnimator::Instance()) anim->StartKneel();
    // This switch is static and Start does not turn it back on, so input stays off until something
    // such as AllowPlayerMovement does.
    PlayerMovement::playerCanMove = false;
    if (Object* start = _startingPoint.Get()) PlaceAt(*start);
  }
  // Comes last, so startHere wins when both places are set; the kneel and the input lock above
  // still apply.
  if (Object* here = startHere.Get()) PlaceAt(*here);
}

void Player::PlaceAt(Object& place) {
  GetObject().SetParent(&place, true);
  GetTransform().SetPosition(place.GetTransform().Position());
}

void Player::TriggerTile() {
  GroundCheckerData* ground = _groundCheckerData.Get();
  // Does nothing when there is no ground checker or it holds no tile.
  if (ITile* tile = ground ? ground->tile.Get() : nullptr) tile->TriggerTile();
}

void Player::DetachPlayerToFall() {
  GetObject().SetParent(nullptr, true);
  if (PlayerMovement* movement = PlayerMovement::Instance()) movement->isParentable = false;
  const Vec3 p = GetTransform().Position();
  // The shrink runs from 0.3 to 0.63 after the call and the drop from 2.0 to 2.5, so the player is
  // already tiny when it moves. From (4, 1, 7) it ends at (4, 0.67, 8).
  Tweens::Move(GetWorld(), GetObject(), {p.x, p.y - kFallDrop, p.z + kFallSlide}, kFallDuration)
      .SetEase(Ease::Linear)
      .SetDelay(kFallDelay);
  Tweens::Scale(GetWorld(), GetObject(), kShrunkScale, kShrinkDuration).SetEase(Ease::Linear).SetDelay(kShrinkDelay);
  particlesReactionToPlayerFalldown.Invoke();
}

void Player::Save() { Store::Current().SetVec3(kPositionKey, GetTransform().Position()); }

}  // namespace tf
