#include "game/flow/process_state.h"

#include "game/actors/actor_movement.h"
#include "game/actors/player_movement.h"
#include "game/common/game_random.h"
#include "game/common/singleton_slot.h"
#include "game/input/swipe_manager.h"
#include "game/input/swipes.h"

namespace tf {

void ResetProcessState() {
  Swipes::ClearPendingSwipe();
  Swipes::longPressOn = false;
  SwipeManager::SwipeDirection = Swipe::None;
  PlayerMovement::playerCanMove = true;
  ActorMovement::rockPushMoveSpeedReadonly = 0.f;

  SingletonSlots::ReleaseAll();

  GameRandom::Seed(GameRandom::kStartSeed);
}

}  // namespace tf
