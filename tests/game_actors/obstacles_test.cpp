#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;
using testsupport::PositionOf;

TEST(Push, RockSlidesAheadWhilePlayerWalksAtPushSpeed) {
  LevelFixture s({"SRTT"});
  RockEntity& rock = s.Get<RockEntity>("rock_1_0");
  PlayerParts p = s.Player();
  const float walkingSpeed = p.movement->moveSpeed;
  p.movement->rockPushMoveSpeed = 1.f;
  s.Frames(2);
  ASSERT_TRUE(p.rocks->isRockOnRight);
  p.controller->SetBool("WalkingMirror", true);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->currentlyPushing);
  EXPECT_EQ(p.movement->moveSpeed, 1.f);
  EXPECT_FALSE(p.controller->GetBool("Walking"));
  EXPECT_FALSE(p.controller->GetBool("WalkingMirror"));
  // The shipped controller takes the trigger at once into its push states.
  EXPECT_TRUE(p.controller->GetBool("Pushing") || p.controller->IsName("Push")) << p.controller->GetCurrentStateName();

  int frames = 0;
  while (p.movement->currentlyWalking && frames < 300) {
    s.world.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 3);  // one tile at 1 unit per second
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  EXPECT_FALSE(p.movement->currentlyPushing);
  EXPECT_EQ(p.movement->moveSpeed, walkingSpeed);  // the walking speed is back
  s.Frames(60);
  EXPECT_NEAR(PositionOf(rock.GetObject()).x, 2.f, 1e-3f);
}

TEST(Push, IsNeverContinuedUnderALongPress) {
  LevelFixture s({"SRTTTT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyPushing);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_TRUE(Swipes::longPressOn);
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  s.Lift();
}

TEST(Push, RockThatCannotSlideOnlyTurnsThePlayer) {
  LevelFixture s({"SR"});  // nothing beyond the rock
  RockEntity& rock = s.Get<RockEntity>("rock_1_0");
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(30);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->onlyRotated);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
  EXPECT_NEAR(PositionOf(rock.GetObject()).x, 1.f, 1e-4f);
}

TEST(Characters, ACharacterInTheWayRefusesEvenWithAFreeTile) {
  // A character that is no imitator (its tile does not count it): a body on the characters' layer.
  LevelFixture s({"STT"}, {.objects = R"({"id": "npc", "name": "Npc", "transform": {"position": [1, 0.2, 0]},
    "children": [{"name": "Body", "layer": "Imitator", "transform": {"position": [0, 0.3, 0]},
                  "components": [{"type": "BoxCollider", "size": [0.3, 0.6, 0.3]}]}]})"});
  PlayerParts p = s.Player();
  s.Frames(2);
  ASSERT_TRUE(p.monitor->rightTile);  // the tile itself is free
  s.Swipe(GestureDirection::DownRight);
  s.Frames(30);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->onlyRotated);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
}

// An unusual-action trigger that counts how often the movement fires it.
class CountingTrigger : public Component, public IUnusualAction {
  TF_COMPONENT(CountingTrigger)
 public:
  int fired = 0;
  bool activated = false;
  bool Activated() const override { return activated; }
  void SetActivated(bool a) override { activated = a; }
  void ActivateUnusual() override { ++fired; }
};
TF_REGISTER_COMPONENT(CountingTrigger) {}

// A trigger volume on the unusual layer over (0, 1), the cell up-right of the start.
constexpr const char* kPortal = R"({"id": "portal", "layer": "Trigger", "transform": {"position": [0, 0.3, 1]},
  "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "isTrigger": true}, {"type": "CountingTrigger"}]})";

TEST(UnusualActions, RefusedMoveFiresTheTriggerEveryFrameWhileThePlayerIsFree) {
  LevelFixture s({"ST"}, {.objects = kPortal});
  auto& trigger = s.Get<CountingTrigger>("portal");
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::UpRight);  // no tile at +z: refused, towards the portal
  EXPECT_GE(trigger.fired, 1);
  // The first two refusals in a row turn (0.3 s each); from then on it fires every frame.
  s.Frames(50);
  const int before = trigger.fired;
  s.Frames(10);
  EXPECT_EQ(trigger.fired - before, 10);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);

  // An allowed move in another direction fires nothing.
  const int atSwipe = trigger.fired;
  s.Swipe(GestureDirection::DownRight);
  s.Frames(40);
  EXPECT_LE(trigger.fired - atSwipe, 1);  // at most the frame before the new swipe ended
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
}

TEST(UnusualActions, NoTriggerPassedWhenTheMoveIsAllowed) {
  LevelFixture s({"T",
                  "S"},
                 {.objects = kPortal});
  auto& trigger = s.Get<CountingTrigger>("portal");
  PlayerParts p = s.Player();
  s.Frames(2);
  s.Swipe(GestureDirection::UpRight);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_EQ(trigger.fired, 0);
  EXPECT_NEAR(PositionOf(*p.object).z, 1.f, 1e-3f);
}

}  // namespace
}  // namespace tf
