#include "game/flow/process_state.h"

#include "game/actors/actor_movement.h"
#include "game/actors/imitators_manager.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/common/game_random.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels.h"
#include "game/input/swipes.h"
#include "game/undo/undo_manager.h"

namespace tf {

void ResetProcessState() {
  Swipes::ClearPendingSwipe();
  Swipes::longPressOn = false;
  PlayerMovement::playerCanMove = true;
  ActorMovement::rockPushMoveSpeedReadonly = 0.f;

  GameManager::ReleaseInstance();
  Levels::ReleaseInstance();
  UndoManager::ReleaseInstance();
  Player::ReleaseInstance();
  PlayerMovement::ReleaseInstance();
  PlayerAnimator::ReleaseInstance();
  ImitatorsManager::ReleaseInstance();

  GameRandom::Seed(GameRandom::kStartSeed);
}

}  // namespace tf
