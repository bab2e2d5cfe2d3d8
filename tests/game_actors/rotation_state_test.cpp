/*
 * Checks how an actor turns and how its state is written. ActorRotator supplies turns as routines
 * that another component runs, so RotatorScene pairs it with a bare host and steps the world frame
 * by frame while the tests read the facing angle and the actorRotating lock. The lock runs for a
 * fixed time, independent of whether the turn finishes sooner or is cut short. The
 * ActorStateController tests need no world: each setter is called through a member pointer on a
 * plain variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/world.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/actor_state_controller.h"

namespace tf {
namespace {

// The movement that starts turns in the game; here only the owner of the routines.
class TurnHost : public Component {};

// The members initialise in declaration order and each reference is made from an earlier member,
// so world must stay first and actor must precede its components.
struct RotatorScene {
  World world;
  Object& actor = world.CreateObject("actor");
  ActorRotator& rotator = actor.AddComponent<ActorRotator>();
  TurnHost& host = actor.AddComponent<TurnHost>();

  // The step is in radians per second. The frame time has to be set before the step, so that the
  // first turn already uses it.
  explicit RotatorScene(float turningStep, float frame = 1.f / 60.f) {
    rotator.turningStep = turningStep;
    world.GetTime().fixedStep = frame;
    world.Step();  // a frame has passed, so turns see a real frame time
  }
  // Angle in radians between the actor's facing and a direction.
  float AngleTo(const Vec3& dir) const {
    const Vec3 f = glm::normalize(actor.GetTransform().Forward());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, hence the clamp.
    return std::acos(std::clamp(glm::dot(f, glm::normalize(dir)), -1.f, 1.f));
  }
};

constexpr float kHalfPi = 1.5707964f;

// Equal old and new axes mean there is nothing to turn, even though the target lies to the side.
// The actor keeps facing +z and the lock is never taken.
TEST(ActorRotator, RotateToWithEqualAxesNeitherTurnsNorLocks) {
  RotatorScene s(20.f);
  s.host.StartRoutine(s.rotator.RotateTo({1.f, 0.f, 0.f}, MoveAxes::RIGHT, MoveAxes::RIGHT));
  EXPECT_FALSE(s.rotator.actorRotating);
  s.world.Step();
  EXPECT_NEAR(s.AngleTo({0.f, 0.f, 1.f}), 0.f, 1e-4f);
}

// The lock lasts 0.3 s of accumulated frame time, whatever the frame rate.
class TurnLock : public ::testing::TestWithParam<float> {};

// Adds up frame time alongside the routine and expects the lock to hold while the sum is below the
// limit. With 0.07 s frames it is checked at 0.07, 0.14, 0.21 and 0.28; with 0.25 s frames only
// once.
TEST_P(TurnLock, HoldsUntilAccumulatedTimeReachesLimit) {
  const float frame = GetParam();
  RotatorScene s(20.f, frame);
  s.host.StartRoutine(s.rotator.RotateCr(0.f, {1.f, 0.f, 0.f}));
  float accumulated = frame;  // the first pass runs in the frame the turn starts
  while (accumulated + 1e-4f < ActorRotator::kTurnDuration) {
    EXPECT_TRUE(s.rotator.actorRotating) << "after " << accumulated << " s";
    s.world.Step();
    accumulated += frame;
  }
  // One more step lets the routine run again after its time is used up and release the lock.
  s.world.Step();
  EXPECT_FALSE(s.rotator.actorRotating);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TurnLock, ::testing::Values(1.f / 60.f, 1.f / 30.f, 0.07f, 0.25f));

// The facing reaches its target long before the lock ends, so code waiting for the turn must watch
// actorRotating and not the angle.
TEST(ActorRotator, FastTurnCompletesEarlyButStillLocks) {
  RotatorScene s(20.f);
  s.host.StartRoutine(s.rotator.RotateTo({1.f, 0.f, 0.f}, MoveAxes::FORWARD, MoveAxes::RIGHT));
  for (int i = 0; i < 5; ++i) s.world.Step();  // 0.1 s: a quarter turn needs about 0.08 s
  EXPECT_NEAR(s.AngleTo({1.f, 0.f, 0.f}), 0.f, 1e-3f);
  EXPECT_TRUE(s.rotator.actorRotating);
}

TEST(ActorRotator, SlowTurnStopsBetweenOldAndNewFacing) {
  RotatorScene s(2.f);  // 0.3 s x 2 rad/s covers at most 0.6 rad of a half turn
  s.host.StartRoutine(s.rotator.RotateCr(0.f, {0.f, 0.f, -1.f}));
  for (int i = 0; i < 30; ++i) s.world.Step();
  EXPECT_FALSE(s.rotator.actorRotating);
  const float turned = s.AngleTo({0.f, 0.f, 1.f});
  // The tolerance allows for a frame more or less: at 2 rad/s one frame of 1/60 s turns about
  // 0.033 rad.
  EXPECT_NEAR(turned, 0.6f, 0.05f);
  // Old and new facing are exactly opposite, so a rotation over the top would be equally short;
  // the turn has to stay in the horizontal plane.
  EXPECT_NEAR(s.actor.GetTransform().Forward().y, 0.f, 1e-4f);  // stays upright

  // A later turn towards the same target continues from there.
  s.host.StartRoutine(s.rotator.RotateCr(0.f, {0.f, 0.f, -1.f}));
  for (int i = 0; i < 30; ++i) s.world.Step();
  EXPECT_NEAR(s.AngleTo({0.f, 0.f, 1.f}), 1.2f, 0.05f);
}

// The second argument is a position, not a direction. From (3, 0.5, 3) to (2, 0.5, 3) the actor
// must face -x. The other tests can pass direction-like values only because their actor stands at
// the origin.
TEST(ActorRotator, TurnIsMeasuredFromActorToTarget) {
  RotatorScene s(50.f);
  s.actor.GetTransform().SetPosition({3.f, 0.5f, 3.f});
  s.host.StartRoutine(s.rotator.RotateCr(0.f, {2.f, 0.5f, 3.f}));
  for (int i = 0; i < 20; ++i) s.world.Step();
  EXPECT_NEAR(s.AngleTo({-1.f, 0.f, 0.f}), 0.f, 1e-3f);
}

// The host owns the routine and outlives the rotator, so the routine resumes after its rotator is
// destroyed and has to end by itself. The turn is far from complete at that point, so any further
// turning would change the angle.
TEST(ActorRotator, TurnStopsOnceTheRotatorIsGone) {
  RotatorScene s(20.f);
  s.host.StartRoutine(s.rotator.RotateCr(0.f, {1.f, 0.f, 0.f}));
  s.world.Destroy(s.rotator);
  s.world.Step();
  const float angle = s.AngleTo({1.f, 0.f, 0.f});
  for (int i = 0; i < 30; ++i) s.world.Step();  // must not touch the destroyed rotator
  EXPECT_FLOAT_EQ(s.AngleTo({1.f, 0.f, 0.f}), angle);
}

// Pairs one setter, held as a member pointer, with the value it must write. Both parameterised
// tests below run over the same list.
struct StateCase {
  const char* name;
  void (ActorStateController::*set)(ActorState&) const;
  ActorState written;
};

class StateWrites : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateWrites, WritesItsValue) {
  ActorStateController controller;
  ActorState state = ActorState::BUSY_DOING_ACTION;
  (controller.*GetParam().set)(state);
  EXPECT_EQ(state, GetParam().written);
}

// A setter validates the old value before writing, so a state outside the enumeration raises an
// error and is not silently repaired.
TEST_P(StateWrites, RefusesUndefinedValueAndLeavesIt) {
  ActorStateController controller;
  for (int raw : {7, -1, 5}) {
    auto state = static_cast<ActorState>(raw);
    try {
      (controller.*GetParam().set)(state);
      // Reached only if the setter returned normally. It records the failure and lets the
      // remaining values run.
      ADD_FAILURE() << "no error for " << raw;
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      // The message has to name the argument, the raw number and the enumeration, so a log line
      // alone is enough to trace the bad value.
      EXPECT_NE(what.find("actorStateReference"), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(raw)), std::string::npos) << what;
      EXPECT_NE(what.find("ActorState"), std::string::npos) << what;
    }
    EXPECT_EQ(static_cast<int>(state), raw);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StateWrites,
    ::testing::Values(StateCase{"Idle", &ActorStateController::SetStateIdle, ActorState::IDLE},
                      StateCase{"Moving", &ActorStateController::SetStateMoving, ActorState::MOVING},
                      StateCase{"Stopped", &ActorStateController::SetStateStopped, ActorState::STOPPED},
                      StateCase{"OnlyRotated", &ActorStateController::SetStateOnlyRotated, ActorState::ONLY_ROTATED},
                      StateCase{"Busy", &ActorStateController::SetStateBusyDoingAction,
                                ActorState::BUSY_DOING_ACTION}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
