// The level props on levels of the shipped prefabs: the gate and bobbing platform that answer an
// actor in range, the rotating squares and their shared pause, the rotating-element checker,
// the platform of fixed tween ids, the random orientation and the growing energy sphere.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "game/actors/player_movement.h"
#include "game/common/game_random.h"
#include "game/solver/level_state.h"
#include "game/tiles/energy_sphere_growth.h"
#include "game/tiles/player_or_imitator_in_range.h"
#include "game/tiles/rotating_element_checker.h"
#include "game/tiles/rotating_square.h"
#include "game/tiles/rotator_helper.h"
#include "game/tiles/up_down_platform.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::LevelParts;

float Y(Object& o) { return o.GetTransform().Position().y; }
float LocalY(Object& o) { return o.GetTransform().LocalPosition().y; }

// The player walks right over three tiles; the gate's platform floats above the middle one's
// row, its range over that middle tile.
class RangeGateTest : public ::testing::Test {
 protected:
  RangeGateTest()
      : level({"STT"}, {.objects = R"({"id": "gate", "prefab": "RangeGate", "params": {"trigger": [0, 0, -1]},
                                      "transform": {"position": [1, 0, 1]}})"}) {
    level.Frames(2);
  }
  // Walks one tile right; the frame at which the range saw the change.
  void StepRight() {
    const bool before = range.isInRange;
    level.Swipe(GestureDirection::DownRight);
    ASSERT_TRUE(level.RunUntil([&] { return range.isInRange != before; }, 120));
  }

  LevelFixture level;
  PlayerOrImitatorInRange& range = level.Get<PlayerOrImitatorInRange>("gate/Range");
  Object& gate = level.Get("gate/Gate");
  Object& platform = level.Get("gate");
};

TEST_F(RangeGateTest, TheGateGoesDownByItsOffsetWhileAnActorIsInRangeAndBackUpAfter) {
  const float up = LocalY(gate);
  level.Wait(1.f);  // past the kneel at the start
  StepRight();
  EXPECT_TRUE(range.isInRange);
  level.Wait(0.15f);
  EXPECT_LT(LocalY(gate), up - 0.05f);
  EXPECT_GT(LocalY(gate), up - 0.45f) << "on its way";
  level.Wait(0.2f);
  EXPECT_NEAR(LocalY(gate), up - 0.5f, 1e-4f) << "down by gateOffset within 0.33 s";

  StepRight();
  EXPECT_FALSE(range.isInRange);
  level.Wait(0.34f);
  EXPECT_NEAR(LocalY(gate), up, 1e-4f) << "up again within 0.33 s";
}

TEST_F(RangeGateTest, ThePlatformIsHeldAtItsOriginWhileInRangeAndBobsAfterTheExit) {
  const float origin = range.originElevatorPosition.y;
  EXPECT_FLOAT_EQ(origin, 0.f);
  level.Wait(1.f);
  EXPECT_GT(Y(platform), origin + 0.01f) << "bobbing while nobody is near";
  StepRight();
  EXPECT_FALSE(level.Get<TweenAnimation>("gate").GetTween().IsActive()) << "the configured bobbing is killed";
  level.Wait(0.34f);
  EXPECT_NEAR(Y(platform), origin, 1e-4f);
  level.Wait(1.f);
  EXPECT_NEAR(Y(platform), origin, 1e-4f) << "held while in range";

  StepRight();
  const float atExit = Y(platform);
  level.Wait(1.f);
  EXPECT_GT(Y(platform), atExit + 0.05f);
  level.Wait(1.f);
  EXPECT_NEAR(Y(platform), atExit + 0.166667f, 2e-3f) << "up in 2 s";
  level.Wait(2.f);
  EXPECT_NEAR(Y(platform), atExit, 2e-3f) << "and down again in 2 s";

  // What an actor's next arrival does: the bobbing begun at the exit stops as well.
  range.StopUpDownMovement();
  range.TweenToOriginPosition();
  level.Wait(1.f);
  EXPECT_NEAR(Y(platform), origin, 1e-4f) << "held at the origin on a second arrival too";
}

TEST(RangeGate, ARockInRangeMovesNothing) {
  LevelFixture level({"SR"}, {.objects = R"({"id": "gate", "prefab": "RangeGate", "params": {"trigger": [0, 0, -1]},
                                           "transform": {"position": [1, 0, 1]}})"});
  level.Frames(3);
  EXPECT_FALSE(level.Get<PlayerOrImitatorInRange>("gate/Range").isInRange);
  EXPECT_NEAR(LocalY(level.Get("gate/Gate")), 0.55f, 1e-5f);
}

// A gate on the tile above the player's, its range on the tile below: the gate bars the way
// unless somebody stands in the range. The twin there copies the player's step and leaves the
// range as the player passes; the gate shuts behind the player, who still walks on out of it.
struct GateCase {
  const char* name;
  const char* belowThePlayer;
  float rowReached;  // world z of the player after two steps up
};

class GateOnThePath : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateOnThePath, BarsTheWayUnlessSomebodyIsInItsRange) {
  LevelFixture level({"T", "T", "S", GetParam().belowThePlayer},
                     {.objects = R"({"id": "gate", "prefab": "RangeGate", "params": {"trigger": [0, 0, -2]},
                                    "transform": {"position": [0, 0, 1]}})"});
  level.Wait(1.f);  // past the kneel at the start
  for (int step = 0; step < 2; ++step) {
    level.Swipe(GestureDirection::UpRight);
    level.Wait(0.8f);
  }
  EXPECT_NEAR(level.Get("player").GetTransform().Position().z, GetParam().rowReached, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Gates, GateOnThePath,
                         ::testing::Values(GateCase{"Shut", "T", 0.f}, GateCase{"HeldOpenByTheTwin", "I", 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate bobs with its platform for ever; what the level's state tells stays the same.
TEST(RangeGate, ItsBobbingIsNoPartOfTheLevelState) {
  LevelFixture level({"STT"}, {.objects = R"({"id": "gate", "prefab": "RangeGate", "params": {"trigger": [0, 0, -1]},
                                           "transform": {"position": [1, 0, 1]}})"});
  level.Wait(1.f);
  const std::string key = LevelStateKey(level.world);
  level.Wait(0.9f);
  EXPECT_EQ(LevelStateKey(level.world), key);
}

// A square turning a quarter a step, and a camera to tap it through.
std::string Squares(int count) {
  std::string objects = R"({"id": "rig", "prefab": "CameraRig"})";
  for (int i = 0; i < count; ++i) {
    objects += R"(, {"id": "square)" + std::to_string(i) + R"(", "prefab": "RotatingSquare", "transform": {"position": [)" +
               std::to_string(2 * i) + R"(, 0.5, 0]}})";
  }
  return objects;
}

float Turned(LevelFixture& level, const char* id) { return glm::angle(level.Get(id).GetTransform().Rotation()); }

struct PauseCase {
  const char* name;
  int squares;
  bool pausedAfterTheFirstTurn;
};

class SharedPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(SharedPause, EveryRoutineTogglesEverySquare) {
  LevelFixture level({}, {.objects = Squares(GetParam().squares)});
  level.Frames(1);
  level.Wait(1.6f);  // the first toggle at 1.5 s
  const float at = Turned(level, "square0");
  level.Wait(0.5f);
  EXPECT_EQ(Turned(level, "square0") == at, GetParam().pausedAfterTheFirstTurn);
  if (GetParam().squares == 1) {
    level.Wait(1.6f);  // the second toggle at 3.5 s
    EXPECT_NE(Turned(level, "square0"), at) << "turning again after its 2 s pause";
  }
}

INSTANTIATE_TEST_SUITE_P(Squares, SharedPause,
                         ::testing::Values(PauseCase{"OneSquarePauses", 1, true},
                                           PauseCase{"TwoSquaresUndoEachOthersToggle", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RotatingSquareTap, ATapDuringAPausePlaysTheOldTurnBackAndStartsTheReversedOne) {
  LevelFixture level({}, {.objects = Squares(1)});
  level.Frames(1);
  RotatingSquare& square = level.Get<RotatingSquare>("square0");
  const Tween first = square.thisTween;
  ASSERT_TRUE(first.IsActive());
  level.Wait(2.f);
  ASSERT_TRUE(first.IsPaused());

  level.TapWorld(level.Get("square0").GetTransform().Position());
  EXPECT_TRUE(first.IsBackwards());
  ASSERT_TRUE(square.thisTween.IsActive());
  EXPECT_FALSE(square.thisTween == first);
  EXPECT_EQ(square.thisTween.Id(), "Square");
  EXPECT_EQ(Tweens::Pause(level.world, "Square"), 2) << "both turns carry the shared id";
}

TEST(RotatingElement, TheCheckerBlocksInputOnTheFirstFrameOfContact) {
  LevelFixture level({}, {.objects = R"({"id": "turning", "prefab": "Tile", "components": [{"type": "RotatingLevelElement"}]},
      {"id": "still", "prefab": "Tile", "transform": {"position": [3, 0, 0]}},
      {"id": "checker", "transform": {"position": [0, 0, 9]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.4, 0.4]}, {"type": "RotatingElementChecker"}]})"});
  level.Frames(2);
  ASSERT_TRUE(PlayerMovement::playerCanMove);
  Object& checker = level.Get("checker");
  auto& sensed = level.Get<RotatingElementChecker>("checker");

  checker.GetTransform().SetPosition({3.f, 0.f, 0.f});  // a tile that does not turn
  level.Frames(2);
  EXPECT_TRUE(PlayerMovement::playerCanMove);

  checker.GetTransform().SetPosition({0.f, 0.f, 0.f});
  level.Frames(1);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  EXPECT_EQ(sensed.currentTileObject.Get(), &level.Get("turning"));
  EXPECT_NE(sensed.tile.Get(), nullptr);
}

TEST(UpDownPlatform, GoesUpAtTheStartAndPlaysTheOtherIdsWhenCalled) {
  auto animation = [](const char* id) {
    return std::string(R"({"type": "TweenAnimation", "animationType": "LocalMoveY", "endFloat": 1, "isRelative": true,
                          "duration": 0.5, "autoPlay": false, "id": ")") +
           id + "\"}";
  };
  LevelParts parts;
  parts.objects = R"({"id": "up", "components": [)" + animation("UpTile (7)") + R"(]},
      {"id": "up2", "components": [)" + animation("Up2") + R"(]},
      {"id": "down", "components": [)" + animation("DownTile (7)") + R"(]},
      {"id": "platform", "components": [{"type": "UpDownPlatform"}]})";
  LevelFixture level({}, parts);
  level.Wait(1.f);
  EXPECT_FLOAT_EQ(Y(level.Get("up")), 1.f);
  EXPECT_FLOAT_EQ(Y(level.Get("up2")), 0.f);
  EXPECT_FLOAT_EQ(Y(level.Get("down")), 0.f);
  level.Get<UpDownPlatform>("platform").GoDown();
  level.Get<UpDownPlatform>("platform").GoUp2();
  level.Wait(1.f);
  EXPECT_FLOAT_EQ(Y(level.Get("up2")), 1.f);
  EXPECT_FLOAT_EQ(Y(level.Get("down")), 1.f);
}

TEST(RotatorHelper, TurnsItsObjectByTheNormalisedDraws) {
  LevelFixture level;  // starts the run's chance afresh, so the draws are taken after it
  GameRandom::Seed(7);
  const float a = float(GameRandom::Range(0, 360)), b = float(GameRandom::Range(0, 360));
  const float c = float(GameRandom::Range(0, 360)), d = float(GameRandom::Range(0, 360));
  GameRandom::Seed(7);
  Object& stone = level.world.CreateObject("stone");
  const RotatorHelper& helper = stone.AddComponent<RotatorHelper>();
  const Quat q = stone.GetTransform().Rotation();
  const Quat expected = glm::normalize(Quat{d, a, b, c});
  EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(helper.currentRot, expected)), 1.f, 1e-5f);
}

TEST(EnergySphere, LightsTheBeamAtTheLastGrowthOnlyAndKeepsGrowing) {
  LevelFixture level({}, {.objects = R"({"id": "sphere", "prefab": "EnergySphere", "params": {"grows": 3}})"});
  level.Frames(1);
  auto& growth = level.Get<EnergySphereGrowth>("sphere");
  auto& sphere = level.Get<ParticleSystem>("sphere");
  auto& beam = level.Get<ParticleSystem>("sphere/Beam");
  const float size = sphere.startSizeMultiplier;
  EXPECT_FALSE(sphere.IsPlaying());

  growth.GrowSphere();
  EXPECT_TRUE(sphere.IsPlaying());
  EXPECT_FALSE(beam.IsPlaying()) << "the beam below the sphere waits for the last step";
  growth.GrowSphere();
  EXPECT_FALSE(beam.IsPlaying());
  growth.GrowSphere();
  EXPECT_TRUE(beam.IsPlaying());
  EXPECT_NEAR(sphere.startSizeMultiplier, size * 1.6f * 1.6f * 1.6f, 1e-5f);

  beam.Stop();
  level.Wait(3.f);
  ASSERT_FALSE(beam.IsPlaying());
  growth.GrowSphere();
  EXPECT_FALSE(beam.IsPlaying()) << "a later step does not light it again";
  EXPECT_EQ(growth.currentAmountOfGrows, 4);
  EXPECT_NEAR(sphere.startSizeMultiplier, size * 1.6f * 1.6f * 1.6f * 1.6f, 1e-4f);
}

}  // namespace
}  // namespace tf
