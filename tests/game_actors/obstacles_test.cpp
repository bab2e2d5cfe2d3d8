#include <gtest/gtest.h>

#include "tests/game_actors/actor_scene.h"

namespace tf {
namespace {

using testing::ActorScene;
using testing::PlayerParts;
using testing::PositionOf;

TEST(Push, RockSlidesAheadWhilePlayerWalksAtPushSpeed) {
  ActorScene s;
  s.AddTiles(0, 0, 3, 0);
  RockEntity& rock = s.AddRock(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  p.movement->rockPushMoveSpeed = 1.f;
  s.AddSwipes();
  s.Frames(2);
  ASSERT_TRUE(p.rocks->isRockOnRight);
  p.controller->SetBool("WalkingMirror", true);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->currentlyPushing);
  EXPECT_EQ(p.movement->moveSpeed, 1.f);
  EXPECT_FALSE(p.controller->GetBool("Walking"));
  EXPECT_FALSE(p.controller->GetBool("WalkingMirror"));
  EXPECT_TRUE(p.controller->GetBool("Pushing") || p.animator->IsAnimationPlaying("PushLoop"));

  int frames = 0;
  while (p.movement->currentlyWalking && frames < 300) {
    s.world.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 3);  // one tile at 1 unit per second
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  EXPECT_FALSE(p.movement->currentlyPushing);
  EXPECT_EQ(p.movement->moveSpeed, 2.f);  // the walking speed is back
  s.Frames(60);
  EXPECT_NEAR(PositionOf(rock.GetObject()).x, 2.f, 1e-3f);
}

TEST(Push, IsNeverContinuedUnderALongPress) {
  ActorScene s;
  s.AddTiles(0, 0, 5, 0);
  s.AddRock(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(p.movement->currentlyPushing);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_TRUE(Swipes::longPressOn);
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  s.Lift();
}

TEST(Push, RockThatCannotSlideOnlyTurnsThePlayer) {
  ActorScene s;
  s.AddTiles(0, 0, 1, 0);  // nothing beyond the rock
  RockEntity& rock = s.AddRock(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(30);
  EXPECT_FALSE(p.movement->currentlyWalking);
  EXPECT_TRUE(p.movement->onlyRotated);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
  EXPECT_NEAR(PositionOf(rock.GetObject()).x, 1.f, 1e-4f);
}

TEST(Characters, ACharacterInTheWayRefusesEvenWithAFreeTile) {
  ActorScene s;
  s.AddTiles(0, 0, 2, 0);
  s.AddCharacter(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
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

// A trigger volume on the unusual layer over grid (0, 1), the tile up-right of the start.
CountingTrigger& AddPortal(ActorScene& s) {
  Object& portal = s.world.CreateObject("Portal");
  portal.SetLayer(testing::kTriggerLayer);
  portal.GetTransform().SetPosition({0.f, 0.3f, 1.f});
  auto& box = portal.AddComponent<BoxCollider>();
  box.SetSize(Vec3{0.8f});
  box.SetIsTrigger(true);
  return portal.AddComponent<CountingTrigger>();
}

TEST(UnusualActions, RefusedMoveFiresTheTriggerEveryFrameWhileThePlayerIsFree) {
  ActorScene s;
  s.AddTiles(0, 0, 1, 0);
  auto& trigger = AddPortal(s);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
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
  ActorScene s;
  s.AddTiles(0, 0, 0, 1);
  auto& trigger = AddPortal(s);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(2);
  s.Swipe(GestureDirection::UpRight);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_EQ(trigger.fired, 0);
  EXPECT_NEAR(PositionOf(*p.object).z, 1.f, 1e-3f);
}

}  // namespace
}  // namespace tf
