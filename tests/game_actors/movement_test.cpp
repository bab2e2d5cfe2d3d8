#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/flow/action_trigger.h"
#include "game/flow/fireplace.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;
using testsupport::PositionOf;
using testsupport::kPlayerHeight;

// Frames for one tile at the player's walking speed.
float FramesPerTile(const PlayerParts& p) { return 60.f / p.movement->moveSpeed; }

// Each diagonal swipe moves along one world axis.
struct AxisCase {
  const char* name;
  GestureDirection swipe;
  int dx, dz;
  MoveAxes axis;
};

class OneSwipe : public ::testing::TestWithParam<AxisCase> {};

TEST_P(OneSwipe, MovesExactlyOneTileToItsCentreAndParentsThere) {
  LevelFixture s({"TTTTT", "TTTTT", "TTSTT", "TTTTT", "TTTTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GetParam().swipe);
  ASSERT_TRUE(p.movement->currentlyWalking);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));

  const Vec3 at = PositionOf(*p.object);
  EXPECT_NEAR(at.x, float(GetParam().dx), 1e-3f);
  EXPECT_NEAR(at.z, float(GetParam().dz), 1e-3f);
  EXPECT_NEAR(at.y, kPlayerHeight, 1e-4f);
  EXPECT_EQ(p.movement->distance, 0.f);
  EXPECT_TRUE(p.movement->snappedToTile);
  EXPECT_EQ(p.movement->currentMoveAxis, GetParam().axis);
  ASSERT_NE(p.object->Parent(), nullptr);
  const Vec3 tile = PositionOf(*p.object->Parent());
  EXPECT_EQ(tile.x, float(GetParam().dx));
  EXPECT_EQ(tile.z, float(GetParam().dz));
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);

  s.Frames(30);  // nothing pending: it stays
  EXPECT_NEAR(PositionOf(*p.object).x, float(GetParam().dx), 1e-3f);
  EXPECT_NEAR(PositionOf(*p.object).z, float(GetParam().dz), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Diagonals, OneSwipe,
    ::testing::Values(AxisCase{"DownLeftIsForward", GestureDirection::DownLeft, 0, -1, MoveAxes::FORWARD},
                      AxisCase{"DownRightIsRight", GestureDirection::DownRight, 1, 0, MoveAxes::RIGHT},
                      AxisCase{"UpLeftIsLeft", GestureDirection::UpLeft, -1, 0, MoveAxes::LEFT},
                      AxisCase{"UpRightIsBackward", GestureDirection::UpRight, 0, 1, MoveAxes::BACKWARD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, OneTileTakesOneOverTheWalkingSpeed) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  int frames = 0;
  while (p.movement->currentlyWalking && frames < 200) {
    s.world.Step();
    ++frames;
  }
  // 1.0 unit at the walking speed at 60 frames per second, give or take the lift frame.
  EXPECT_GE(frames, FramesPerTile(p) - 2);
  EXPECT_LE(frames, FramesPerTile(p) + 1);
}

TEST(Movement, SwipeWithoutTileOnlyTurnsAndKeepsRechecking) {
  LevelFixture s({"ST"});  // nothing at +z
  PlayerParts p = s.Player();
  s.Frames(2);
  // Face -x first, so the turn to +z is visible.
  p.object->GetTransform().SetRotation(LookRotation({-1.f, 0.f, 0.f}));
  s.Swipe(GestureDirection::UpRight);
  s.Frames(40);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->onlyRotated);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
  EXPECT_NEAR(PositionOf(*p.object).z, 0.f, 1e-4f);
  const Vec3 facing = p.object->GetTransform().Forward();
  EXPECT_NEAR(facing.z, 1.f, 1e-3f);
  // The refused swipe stays pending ...
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);

  // ... so the move happens by itself once a tile appears there (a bridge coming down).
  s.AddToCell("Tile", "tile", s.ColumnOf(0), s.RowOf(1));
  EXPECT_TRUE(s.RunUntil([&] { return p.movement->currentlyWalking; }, 5));
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_NEAR(PositionOf(*p.object).z, 1.f, 1e-3f);
  EXPECT_FALSE(p.movement->onlyRotated);
}

TEST(Movement, StraightSwipesAndNoSwipeMoveNothing) {
  for (GestureDirection d : {GestureDirection::Left, GestureDirection::Right, GestureDirection::Up,
                             GestureDirection::Down, GestureDirection::Any}) {
    LevelFixture s({"TTT", "TST", "TTT"});
    PlayerParts p = s.Player();
    s.Frames(2);
    Swipes::currentlyEndedDirection = d;
    s.Frames(30);
    EXPECT_FALSE(p.movement->currentlyWalking) << int(d);
    EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f) << int(d);
    EXPECT_NEAR(PositionOf(*p.object).z, 0.f, 1e-4f) << int(d);
    const Vec3 point = p.movement->MovementHandler(d);
    EXPECT_NEAR(point.x, 0.f, 1e-4f);
    EXPECT_NEAR(point.y, kPlayerHeight, 1e-4f);
  }
}

TEST(Movement, StraightTouchSwipeEndsWithoutDirection) {
  LevelFixture s({"TTT", "TST", "TTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::Right);
  s.Frames(30);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
}

TEST(Movement, AlreadyCheckedMakesEveryOtherCallReturnAtOnce) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  PlayerMovement::playerCanMove = false;  // keep the per-frame step out of the way
  // Any leaves the flag set, so the next diagonal only clears it.
  p.movement->MovementHandler(GestureDirection::Any);
  p.movement->MovementHandler(GestureDirection::DownRight);
  EXPECT_FALSE(p.movement->currentlyWalking);
  p.movement->MovementHandler(GestureDirection::DownRight);
  EXPECT_TRUE(p.movement->currentlyWalking);
}

TEST(Movement, LongPressWalksTheRowWithoutStoppingAndStopsAtItsEnd) {
  LevelFixture s({"STTTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  ASSERT_TRUE(Swipes::longPressOn);
  float lastX = PositionOf(*p.object).x;
  int frames = 0;
  while (p.movement->currentlyWalking && frames < 400) {
    s.world.Step();
    ++frames;
    const float x = PositionOf(*p.object).x;
    EXPECT_GE(x, lastX - 1e-4f) << "frame " << frames;  // never turns back
    lastX = x;
  }
  // Four tiles at the walking speed without a stop between them.
  EXPECT_NEAR(PositionOf(*p.object).x, 4.f, 0.05f);
  EXPECT_LE(frames, 4 * FramesPerTile(p) + 10);
  s.Frames(30);
  EXPECT_NEAR(PositionOf(*p.object).x, 4.f, 0.05f);
  EXPECT_FALSE(p.movement->currentlyWalking);
  s.Lift();
  EXPECT_FALSE(Swipes::longPressOn);
}

TEST(Movement, LiftingTheFingerStopsAtTheNextCentre) {
  LevelFixture s({"STTTTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return PositionOf(*p.object).x > 1.4f; }));
  s.Lift();
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_NEAR(PositionOf(*p.object).x, 2.f, 0.05f);
  s.Frames(30);
  EXPECT_NEAR(PositionOf(*p.object).x, 2.f, 0.05f);
}

TEST(Movement, LongPressContinuationFollowsThePendingDirection) {
  LevelFixture s({".T.", "STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return PositionOf(*p.object).x > 0.5f; }));
  // A new direction pending while walking: the continuation turns towards it.
  Swipes::currentlyEndedDirection = GestureDirection::UpRight;
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 0.05f);
  EXPECT_NEAR(PositionOf(*p.object).z, 1.f, 0.05f);
  s.Lift();
}

TEST(Movement, TurningLocksInputForThreeTenthsOfASecond) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::UpRight);  // refused: no tile at +z; the turn starts
  ASSERT_TRUE(p.rotator->actorRotating);
  const double turnStart = s.world.GetTime().time - 2.0 / 60.0;  // the refusal came with the move frame
  s.Swipe(GestureDirection::DownRight);  // allowed, but must wait for the turn
  EXPECT_TRUE(s.RunUntil([&] { return p.movement->currentlyWalking; }, 60));
  const double waited = s.world.GetTime().time - turnStart;
  EXPECT_GE(waited, 0.3 - 1e-3);
  EXPECT_LE(waited, 0.3 + 3.0 / 60.0);
}

TEST(Movement, WalkingLegsAlternateAcrossStops) {
  LevelFixture s({"STTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  for (const char* leg : {"Walking", "WalkingMirror", "Walking"}) {
    s.Swipe(GestureDirection::DownRight);
    ASSERT_TRUE(p.movement->currentlyWalking);
    EXPECT_TRUE(p.controller->GetBool(leg)) << leg;
    EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
    EXPECT_FALSE(p.controller->GetBool("Walking"));
    EXPECT_FALSE(p.controller->GetBool("WalkingMirror"));
  }
  EXPECT_NEAR(PositionOf(*p.object).x, 3.f, 0.01f);
}

TEST(Movement, RefusedMoveStopsTheWalkAnimationAndKeepsTheLeg) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  p.controller->SetBool("Walking", true);
  s.Swipe(GestureDirection::UpRight);
  EXPECT_FALSE(p.controller->GetBool("Walking"));
  EXPECT_EQ(p.animator->nextWalkingLeg, 0);
}

TEST(Movement, PlayerCannotMoveDiscardsThePendingSwipeEveryFrame) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(2);
  PlayerMovement::playerCanMove = false;
  for (int i = 0; i < 3; ++i) {
    Swipes::currentlyEndedDirection = GestureDirection::DownRight;
    s.world.Step();
    EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);
    EXPECT_FALSE(p.movement->currentlyWalking);
  }
  PlayerMovement::AllowPlayerMovement();
  s.Frames(30);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);  // the discarded swipe is gone for good
}

constexpr const char* kFireplace = R"({"id": "fireplace", "name": "Fireplace", "components": [{"type": "Fireplace"}]})";

// Receives the message the move routine sends when the next tile is the finish point.
class FinishListener : public Component {
  TF_COMPONENT(FinishListener)
 public:
  int received = 0;
  void FinishedLevel() { ++received; }
};
TF_REGISTER_COMPONENT(FinishListener) { type.Op("FinishedLevel", &FinishListener::FinishedLevel); }

TEST(Movement, MoveOntoTheFinishPointDoesNotHappenAndFinishesTheLevel) {
  LevelFixture s({"SF"});
  PlayerParts p = s.Player();
  auto& listener = p.object->AddComponent<FinishListener>();
  s.Frames(2);
  EXPECT_TRUE(p.monitor->finishPointTileFound);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(40);
  EXPECT_EQ(listener.received, 1);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
}

TEST(Movement, FinishPointStartsTheFireplaceSequence) {
  LevelFixture s({"SF"}, {.objects = kFireplace});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  EXPECT_FALSE(PlayerMovement::playerCanMove);  // the fireplace stops the player and seats it
  // The shipped controller takes the trigger at once into its sitting state.
  EXPECT_TRUE(p.controller->GetBool("Sitting") || p.controller->IsName("Sit")) << p.controller->GetCurrentStateName();
  s.Frames(30);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
}

TEST(Movement, NextTileBeingTheFinishPointEndsTheLevelDuringTheMove) {
  LevelFixture s({"STF"}, {.objects = kFireplace});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  // Once the monitor sees the finish point ahead, every frame of the move starts the sequence.
  ASSERT_TRUE(s.RunUntil([&] { return p.monitor->rightTile && p.monitor->rightTile->CompareTag("FinishPoint"); }));
  s.Frames(1);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  PlayerMovement::playerCanMove = true;
  s.Frames(1);
  EXPECT_FALSE(PlayerMovement::playerCanMove);  // started again on the next frame
  // With movement off the player counts as not walking, but the move still ends on its tile.
  s.Frames(40);
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  ASSERT_NE(p.object->Parent(), nullptr);
  EXPECT_EQ(PositionOf(*p.object->Parent()).x, 1.f);
}

TEST(Movement, StopMoveAlongAxisDoesNotEndTheMove) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(5);
  p.movement->StopMoveAlongAxis();
  EXPECT_EQ(p.movement->distance, 0.f);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
}

TEST(Movement, DirectionVectorsFollowTheWorldAxes) {
  LevelFixture s({"S"});
  PlayerParts p = s.Player();
  struct Case {
    MoveAxes axis;
    Vec3 v;
  };
  for (const Case& c : {Case{MoveAxes::FORWARD, {0, 0, -1}}, Case{MoveAxes::BACKWARD, {0, 0, 1}},
                        Case{MoveAxes::LEFT, {-1, 0, 0}}, Case{MoveAxes::RIGHT, {1, 0, 0}},
                        Case{MoveAxes::NONE, {0, 0, 0}}}) {
    EXPECT_EQ(p.movement->GetDirectionVector(c.axis), c.v) << int(c.axis);
  }
  for (int bad : {5, -1, 99}) {
    try {
      p.movement->GetDirectionVector(static_cast<MoveAxes>(bad));
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("axis"), std::string::npos) << e.what();
    }
  }
}

TEST(Movement, PushSpeedIsSharedEveryFrame) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(1);
  p.movement->rockPushMoveSpeed = 3.5f;
  s.Frames(1);
  EXPECT_EQ(ActorMovement::rockPushMoveSpeedReadonly, 3.5f);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// A trigger that the player stands in when the level starts calls ClearMovement in the very
// first frame, before the player's own start-up has saved its walking speed.
TEST(Movement, ClearMovementInTheFirstFrameKeepsTheWalkingSpeed) {
  LevelFixture s({"ST"}, {.objects = R"({"id": "volume", "name": "Volume", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.8, 0.8]},
      {"type": "ActionTrigger", "actionToRunOnTrigger": [{"target": "#player", "call": "ActorMovement.ClearMovement"}]}]})"});
  PlayerParts p = s.Player();
  auto& trigger = s.Get<ActionTrigger>("volume");
  s.world.Step();
  ASSERT_TRUE(trigger.activated) << "the contact came in the first frame";
  s.Frames(1);
  s.Swipe(GestureDirection::DownRight);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }, 120)) << "frozen with no speed";
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
}

// The ground checker and the tile monitor are required parts. Content cannot load an actor
// without them; one lost while the level runs must not crash the push: without its tile monitor
// the actor does not move and sets no rock going, without its ground checker it still walks.
struct MissingPartCase {
  const char* name;
  bool monitor;  // the tile monitor goes, else the ground checker
  float playerX, rockX;
};

class MissingPart : public ::testing::TestWithParam<MissingPartCase> {};

TEST_P(MissingPart, APushWithoutItDoesNotCrash) {
  const MissingPartCase& c = GetParam();
  LevelFixture s({"SRT"});
  PlayerParts p = s.Player();
  RockEntity& rock = s.Get<RockEntity>(LevelFixture::CellId("rock", 1, 0));
  if (c.monitor) {
    s.world.Destroy(*p.monitor);
  } else {
    s.world.Destroy(p.ground->GetObject());
  }
  s.Frames(2);
  ASSERT_TRUE(p.rocks->isRockOnRight);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(60);
  EXPECT_NEAR(PositionOf(*p.object).x, c.playerX, 1e-3f);
  EXPECT_NEAR(PositionOf(rock.GetObject()).x, c.rockX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Parts, MissingPart,
                         ::testing::Values(MissingPartCase{"TileMonitor", true, 0.f, 1.f},
                                           MissingPartCase{"GroundChecker", false, 1.f, 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
