// What one run leaves in the process (a long press held, movement switched off, a swipe
// pending, a push speed, the run-wide singletons claimed, chance drawn) is gone once the next
// run starts with ResetProcessState, even while the old world still lives.
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/imitators_manager.h"
#include "game/common/game_random.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels.h"
#include "game/flow/process_state.h"
#include "game/undo/undo_manager.h"
#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

std::vector<int32_t> Draws() {
  std::vector<int32_t> out;
  for (int i = 0; i < 5; ++i) out.push_back(GameRandom::Range(0, 1000));
  return out;
}

TEST(ProcessState, ResetPutsBackWhatAFreshStartFinds) {
  ResetProcessState();
  const std::vector<int32_t> fresh = Draws();

  flowtest::FlowScene s;
  s.Rows({"ST"}, {.objects = R"({"id": "gm", "components": [{"type": "GameManager"}]},
                                {"id": "levels", "components": [{"type": "Levels"}]},
                                {"id": "twins", "components": [{"type": "ImitatorsManager"}]})"});
  s.Frames(2);
  Swipes::currentlyEndedDirection = GestureDirection::UpRight;
  Swipes::longPressOn = true;
  PlayerMovement::playerCanMove = false;
  ActorMovement::rockPushMoveSpeedReadonly = 5.f;
  Draws();
  ASSERT_NE(GameManager::Instance(), nullptr);
  ASSERT_NE(Levels::Instance(), nullptr);
  ASSERT_NE(UndoManager::Instance(), nullptr);
  ASSERT_NE(Player::Instance(), nullptr);
  ASSERT_NE(PlayerMovement::Instance(), nullptr);
  ASSERT_NE(PlayerAnimator::Instance(), nullptr);
  ASSERT_NE(ImitatorsManager::Instance(), nullptr);

  ResetProcessState();
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);
  EXPECT_FALSE(Swipes::longPressOn);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  EXPECT_EQ(ActorMovement::rockPushMoveSpeedReadonly, 0.f);
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_EQ(Levels::Instance(), nullptr);
  EXPECT_EQ(UndoManager::Instance(), nullptr);
  EXPECT_EQ(Player::Instance(), nullptr);
  EXPECT_EQ(PlayerMovement::Instance(), nullptr);
  EXPECT_EQ(PlayerAnimator::Instance(), nullptr);
  EXPECT_EQ(ImitatorsManager::Instance(), nullptr);
  EXPECT_EQ(Draws(), fresh) << "chance starts over from the same seed";
}

}  // namespace
}  // namespace tf
