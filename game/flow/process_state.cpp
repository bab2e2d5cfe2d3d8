#include "game/flow/process_state.h"

#include "game/actors/actor_movement.h"
#include "game/actors/player_movement.h"
#include "game/common/game_random.h"
#include "game/common/singleton_slot.h"
#include "game/input/swipe_manager.h"
#include "game/input/swipes.h"
#include "game/ratings/rating_outbox.h"

namespace tf {

void ResetProcessState() {
  Swipes::ClearPendingSwipe();
  Swipes::longPressOn = false;
  SwipeManager::SwipeDirection = Swipe::None;
  PlayerMovement::playerCanMove = true;
  ActorMovement::rockPushMoveSpeedReadonly = 0.f;

  SingletonSlots::ReleaseAll();
  // A fresh run sends every kept rating again (same push keys, so nothing doubles).
  RatingOutbox::Shared().ResetInFlight();

  GameRandom::Seed(GameRandom::kStartSeed);
}

}  // namespace tf
