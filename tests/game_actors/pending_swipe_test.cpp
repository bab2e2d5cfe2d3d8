// One swipe is kept pending until the player may carry it out: in the very first frames of a
// scene, during a move, and while movement is switched off (the kneel at a level's start).
#include <gtest/gtest.h>

#include <string>

#include "game/actors/player_movement.h"
#include "game/input/swipes.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;
using testsupport::PositionOf;

// Runs until the player has stood still for a while; false if it never settles.
bool Settle(LevelFixture& s, const PlayerParts& p) {
  int still = 0;
  return s.RunUntil([&] {
    still = p.movement->currentlyWalking || Swipes::currentlyEndedDirection != GestureDirection::Any ? 0 : still + 1;
    return still > 30;
  }, 900);
}

void ExpectAt(const PlayerParts& p, float x, float z) {
  EXPECT_NEAR(PositionOf(*p.object).x, x, 1e-3f);
  EXPECT_NEAR(PositionOf(*p.object).z, z, 1e-3f);
}

TEST(PendingSwipe, ASwipeInTheSceneVeryFirstFramesIsCarriedOut) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Swipe(GestureDirection::DownRight);  // the finger comes down in frame one
  ASSERT_TRUE(Settle(s, p));
  ExpectAt(p, 1.f, 0.f);
}

TEST(PendingSwipe, ASecondSwipeDuringAMoveIsCarriedOutAfterIt) {
  LevelFixture s({"STTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  s.Frames(3);  // a tenth of a second after the first
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(Settle(s, p));
  ExpectAt(p, 2.f, 0.f);
}

TEST(PendingSwipe, OnlyTheLatestOfSeveralSwipesDuringAMoveIsKept) {
  LevelFixture s({"TTTT", "TSTT", "TTTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);  // to (1, 0)
  s.Swipe(GestureDirection::DownLeft);   // replaced by the next one while still walking
  s.Swipe(GestureDirection::UpRight);    // then to (1, 1)
  ASSERT_TRUE(Settle(s, p));
  ExpectAt(p, 1.f, 1.f);
}

TEST(PendingSwipe, ASwipeWhileMovementIsOffIsCarriedOutOnceItIsBackOn) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  PlayerMovement::playerCanMove = false;  // the kneel at the level's start
  s.Swipe(GestureDirection::DownRight);
  s.Frames(30);
  ExpectAt(p, 0.f, 0.f);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any) << "no other actor sees it meanwhile";
  PlayerMovement::AllowPlayerMovement();
  ASSERT_TRUE(Settle(s, p));
  ExpectAt(p, 1.f, 0.f);
}

TEST(PendingSwipe, MovementSwitchedOffAndOnDuringAMoveRunsOneMoveAtATime) {
  // Walking at 2 units per second, so that a second routine beside the first would show.
  LevelFixture s({"STTT"}, {.player = R"({"components": [{"type": "PlayerMovement", "moveSpeed": 2}]})"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(3);
  PlayerMovement::playerCanMove = false;
  s.Frames(1);
  PlayerMovement::playerCanMove = true;
  s.Swipe(GestureDirection::DownRight);
  // The first move keeps its speed: one tile at 2 units per second takes half a second.
  s.Seconds(0.3f);
  EXPECT_LT(PositionOf(*p.object).x, 0.95f);
  ASSERT_TRUE(Settle(s, p));
  ExpectAt(p, 2.f, 0.f);
  ASSERT_NE(p.object->Parent(), nullptr);
  EXPECT_EQ(PositionOf(*p.object->Parent()).x, 2.f);
}

}  // namespace
}  // namespace tf
