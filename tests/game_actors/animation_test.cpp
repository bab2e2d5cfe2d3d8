/*
 * Checks how the player, tutorial and statue components drive the parameters of an Animator, and
 * how often the push loop comes out mirrored. Most tests attach a character controller through
 * AddCharacterAnimator, call an operation and read the parameter back with GetBool. Without a
 * World::Step in between, the value read is the direct effect of the call. Tests about playing
 * states, destruction or contacts do step the world before they check. Worlds are built afresh
 * inside the tests, while PlayerAnimator::Instance() and GameRandom are reached statically,
 * outside any one world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/actors/character_animation.h"
#include "game/actors/player_animator.h"
#include "game/common/game_random.h"
#include "tests/game_actors/test_animators.h"

namespace tf {
namespace {

using testing::AddCharacterAnimator;

// Members initialise in declaration order, so the world must stay first and the Animator is
// attached before the facade. The references point into this struct's own world, so a copy would
// still refer to the original.
struct AnimatedPlayer {
  World world;
  Object& object = world.CreateObject("player");
  Animator& animator = AddCharacterAnimator(object);
  PlayerAnimator& facade = object.AddComponent<PlayerAnimator>();

  // Which walking parameters are on, as "W", "M", "WM" or "".
  std::string Legs() const {
    return std::string(animator.GetBool("Walking") ? "W" : "") + (animator.GetBool("WalkingMirror") ? "M" : "");
  }
};

TEST(PlayerAnimator, WalkingLegsAlternateAcrossStopsAndPushes) {
  // One player serves all steps on purpose: the leg sequence is state that has to carry over from
  // one step to the next.
  AnimatedPlayer p;
  // Each step: what happens before the walk step, then the leg the step must use.
  struct Step {
    // Null means that nothing happens before the walk step, as in the first row.
    void (PlayerAnimator::*before)();
    const char* leg;
  };
  const std::vector<Step> steps = {
      {nullptr, "W"},
      {&PlayerAnimator::StopWalking, "M"},
      {&PlayerAnimator::StopWalking, "W"},
      {&PlayerAnimator::StartPushing, "M"},  // a push in between does not restart the sequence
      {&PlayerAnimator::StopWalking, "W"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].before) (p.facade.*steps[i].before)();
    // Clears the previous leg, so Legs() shows only what the next StartWalking chose. In rows that
    // already stopped, this is a second stop in a row, and it must not advance the sequence: row 1
    // still expects "M".
    p.facade.StopWalking();
    p.facade.StartWalking();
    EXPECT_EQ(p.Legs(), steps[i].leg) << "step " << i;
  }
}

TEST(PlayerAnimator, StopWalkingClearsBothLegs) {
  // Each leg is set by hand in a fresh player, so the result does not depend on which leg
  // StartWalking would pick.
  for (const char* set : {"Walking", "WalkingMirror"}) {
    AnimatedPlayer p;
    p.animator.SetBool(set, true);
    p.facade.StopWalking();
    EXPECT_EQ(p.Legs(), "") << set;
  }
  AnimatedPlayer p;
  p.animator.SetBool("Walking", true);
  p.animator.SetBool("WalkingMirror", true);
  p.facade.StopWalking();
  EXPECT_EQ(p.Legs(), "");
}

// One start/stop pair and the controller parameter that both must act on.
struct TriggerCase {
  const char* name;
  void (PlayerAnimator::*start)();
  void (PlayerAnimator::*stop)();
  const char* parameter;
};

class PlayerTriggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PlayerTriggers, StartSetsAndStopResets) {
  AnimatedPlayer p;
  (p.facade.*GetParam().start)();
  // The world is not stepped between start and stop, so no transition gets a chance to consume the
  // trigger before it is read.
  EXPECT_TRUE(p.animator.GetBool(GetParam().parameter));
  (p.facade.*GetParam().stop)();
  EXPECT_FALSE(p.animator.GetBool(GetParam().parameter));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PlayerTriggers,
    ::testing::Values(
        TriggerCase{"Pushing", &PlayerAnimator::StartPushing, &PlayerAnimator::StopPushing, "Pushing"},
        TriggerCase{"Sitting", &PlayerAnimator::StartSit, &PlayerAnimator::StopSit, "Sitting"},
        TriggerCase{"Kneel", &PlayerAnimator::StartKneel, &PlayerAnimator::StopKneel, "Kneel"},
        TriggerCase{"Up", &PlayerAnimator::StartUp, &PlayerAnimator::StopUp, "Up"},
        TriggerCase{"Scared", &PlayerAnimator::StartScared, &PlayerAnimator::StopScared, "Scared"},
        TriggerCase{"HoldingDown", &PlayerAnimator::StartHoldingDown, &PlayerAnimator::StopHoldingDown,
                    "HoldingDown"},
        TriggerCase{"PortalWalkIn", &PlayerAnimator::StartPortalWalkIn, &PlayerAnimator::StopPortalWalkIn,
                    "PortalWalkIn"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerAnimator, LookDownIsOnlyEverCleared) {
  AnimatedPlayer p;
  p.facade.StartLookDown();
  EXPECT_FALSE(p.animator.GetBool("LookDown"));
  // StartLookDown left the parameter off, so it is raised directly here; otherwise StopLookDown
  // would have nothing to clear and the last check would prove nothing.
  p.animator.SetTrigger("LookDown");
  p.facade.StopLookDown();
  EXPECT_FALSE(p.animator.GetBool("LookDown"));
}

TEST(PlayerAnimator, ReportsThePlayingStateOfLayerZero) {
  AnimatedPlayer p;
  p.world.Step();
  EXPECT_TRUE(p.facade.IsAnimationPlaying("Idle"));
  p.facade.StartKneel();
  // The kneel trigger only becomes a playing state when the controller is stepped, hence a step
  // before each group of checks.
  p.world.Step();
  EXPECT_TRUE(p.facade.IsAnimationPlaying("Kneel"));
  EXPECT_FALSE(p.facade.IsAnimationPlaying("Idle"));
}

// The instance is claimed when a component is added and the place is free. An instance that found
// it taken is not promoted later; only a newly added one fills the gap.
TEST(PlayerAnimator, SecondInstanceWaitsUntilTheFirstIsGone) {
  World world;
  Object& first = world.CreateObject("first");
  auto& a = first.AddComponent<PlayerAnimator>();
  auto& b = world.CreateObject("second").AddComponent<PlayerAnimator>();
  EXPECT_EQ(PlayerAnimator::Instance(), &a);
  world.Destroy(first);
  world.Step();
  EXPECT_EQ(PlayerAnimator::Instance(), nullptr);  // the old one is absent, b never took over
  // No step is needed here: c must be the instance as soon as it has been added.
  auto& c = world.CreateObject("third").AddComponent<PlayerAnimator>();
  EXPECT_EQ(PlayerAnimator::Instance(), &c);
  (void)b;
}

TEST(PlayerAnimator, WithoutControllerEveryOperationIsHarmless) {
  World world;
  auto& facade = world.CreateObject("bare").AddComponent<PlayerAnimator>();
  facade.StartWalking();
  facade.StopWalking();
  facade.StartKneel();
  EXPECT_FALSE(facade.IsAnimationPlaying("Idle"));
  // The leg counter moves on with StartWalking even though no controller was attached to show it,
  // and StopWalking leaves it there.
  EXPECT_EQ(facade.nextWalkingLeg, 1);
}

// The fixed seed makes the sequence of draws repeatable. With 1000 entries the standard deviation
// of the share is about sqrt(0.49 * 0.51 / 1000) = 0.016, so the tolerance of 0.04 is roughly two
// and a half deviations.
TEST(PushLoopChooseMirror, MirrorsAboutFortyNinePercentOfEntries) {
  GameRandom::Seed(7);
  World world;
  Object& object = world.CreateObject("pusher");
  Animator& animator = AddCharacterAnimator(object);
  int entries = 0;
  int mirrored = 0;
  bool wasInLoop = false;
  for (int frame = 0; frame < 12000; ++frame) {
    // Pushing is triggered again only from Idle, so the controller runs through whole cycles and
    // keeps entering the loop anew.
    if (animator.IsName("Idle")) animator.SetTrigger("Pushing");
    world.Step();
    const bool inLoop = animator.IsName("PushLoop");
    // Counts the frame of entry only: a loop that lasts five frames adds one entry, not five.
    // Mirror is read on that same frame, when the choice for this entry has been made.
    if (inLoop && !wasInLoop) {
      ++entries;
      mirrored += animator.GetBool("Mirror") ? 1 : 0;
    }
    wasInLoop = inLoop;
  }
  // Ensures a large enough sample and, by ending the test here, also keeps the division below from
  // running with zero entries.
  ASSERT_GT(entries, 1000);
  EXPECT_NEAR(static_cast<double>(mirrored) / entries, 0.49, 0.04);
}

// One tutorial operation and the value its parameter must have afterwards.
struct TutorialCase {
  const char* name;
  void (FemaleTutorial::*op)();
  const char* parameter;
  bool expected;
};

class TutorialOperations : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(TutorialOperations, DriveTheTutorialController) {
  World world;
  Object& object = world.CreateObject("tutorial");
  Animator& animator = AddCharacterAnimator(object);
  auto& tutorial = object.AddComponent<FemaleTutorial>();
  // Starts Walk at the opposite of the expected value, so both walk cases need a real change:
  // WalkOff begins with true and must clear it. The other cases check different parameters, which
  // this line does not touch.
  animator.SetBool("Walk", !GetParam().expected);
  (tutorial.*GetParam().op)();
  EXPECT_EQ(animator.GetBool(GetParam().parameter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TutorialOperations,
    ::testing::Values(TutorialCase{"WalkOn", &FemaleTutorial::StartFemaleWalkAnimation, "Walk", true},
                      TutorialCase{"WalkOff", &FemaleTutorial::StopFemaleWalkAnimation, "Walk", false},
                      TutorialCase{"Sit", &FemaleTutorial::SitFemale, "Sit", true},
                      TutorialCase{"Push", &FemaleTutorial::StartPushFemale, "NivraPush", true},
                      TutorialCase{"StopPush", &FemaleTutorial::StopPushFemale, "NivraStopPush", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FemaleTutorial, StopPushIsASecondTriggerNotAReset) {
  World world;
  Object& object = world.CreateObject("tutorial");
  Animator& animator = AddCharacterAnimator(object);
  auto& tutorial = object.AddComponent<FemaleTutorial>();
  tutorial.StartPushFemale();
  tutorial.StopPushFemale();
  // The push trigger is still pending, because stopping raises its own trigger and leaves the
  // first one alone.
  EXPECT_TRUE(animator.GetBool("NivraPush"));
  EXPECT_TRUE(animator.GetBool("NivraStopPush"));
}

TEST(PlaySpecialAnimation, PlaysWhileThePlayerIsInsideOnly) {
  for (const char* tag : {"Player", "Imitator", "Untagged"}) {
    World world;
    world.GetModule<PhysicsWorld>();
    Object& special = world.CreateObject("statue");
    Animator& animator = AddCharacterAnimator(special);
    special.AddComponent<BoxCollider>().SetIsTrigger(true);
    special.AddComponent<PlaySpecialAnimation>();
    Object& visitor = world.CreateObject("visitor");
    visitor.SetTag(tag);
    // The visitor starts five units away and a step runs there, so the later move to the origin is
    // a real entry into the volume.
    visitor.GetTransform().SetPosition({5.f, 0.f, 0.f});
    visitor.AddComponent<BoxCollider>().SetSize(Vec3{0.3f});
    world.Step();
    visitor.GetTransform().SetPosition({0.f, 0.f, 0.f});
    world.Step();
    // Only the Player tag may raise the parameter; the other two tags make the same move and must
    // leave it off.
    EXPECT_EQ(animator.GetBool("Special_1"), std::string(tag) == "Player") << tag;
    visitor.GetTransform().SetPosition({5.f, 0.f, 0.f});
    // Leaving needs a step as well, since contacts are worked out while the world steps. For
    // Player this checks the reset, for the others that nothing was raised late.
    world.Step();
    EXPECT_FALSE(animator.GetBool("Special_1")) << tag;
  }
}

}  // namespace
}  // namespace tf
