// The level mechanisms on tiles, through real swipes on small levels of the shipped prefabs:
// pressure plates and their condition, the falling bridge, the spiritual tile, the moving tile,
// the elevator and the level-start set-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "game/actors/imitator_movement.h"
#include "game/solver/level_state.h"
#include "game/tiles/bridge.h"
#include "game/tiles/elevator_tile.h"
#include "game/tiles/interactable_tile.h"
#include "game/tiles/interaction_tiles_condition.h"
#include "game/tiles/moving_tile.h"
#include "game/tiles/on_complete.h"
#include "game/tiles/spiritual_level_methods.h"
#include "game/tiles/spiritual_tile.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::kLockedLayer;
using test::kTileLayer;
using test::TileLevel;
using testsupport::LevelParts;
using testsupport::PositionOf;
using Json = nlohmann::json;

// Frames until `done` holds (at most ten seconds of game time); the time it held at.
template <class F>
double WaitUntil(TileLevel& level, F done) {
  for (int i = 0; i < 600 && !done(); ++i) level.Frames(1);
  EXPECT_TRUE(done());
  return level.world.GetTime().time;
}

constexpr const char* kImitators = R"({"id": "imitators", "components": [{"type": "ImitatorsManager"}]})";

// ---- pressure plates, the condition, the bridge ----

// The player pushes the rock right onto the plate P; the falling bridge (two deck tiles)
// listens to a condition on that plate and a second plate Q when the level asks for one.
std::string BridgeOn(const std::string& plates) {
  return R"({"id": "bridge", "prefab": "FallingBridge", "transform": {"position": [0.5, 0, -2]},
             "components": [{"type": "InteractionTilesCondition", "InteractableTiles": )" +
         plates + "}]}";
}

LevelParts PlateParts(const std::string& plates) {
  return {.objects = BridgeOn(plates), .legend = {{'P', {"PressurePlate"}}, {'Q', {"PressurePlate"}}}};
}

TEST(PressurePlates, TheConditionFiresInOrderAndThePlateAndRockSink) {
  TileLevel level({"SRPT"}, PlateParts(R"(["#tile_2_0"])"));
  level.Frames(2);
  auto& condition = level.Get<InteractionTilesCondition>("bridge");
  auto& bridge = level.Get<Bridge>("bridge");
  Object& plate = level.Tile(2, 0);
  Object& rock = level.Get("rock_1_0");
  TweenManager& tweens = Tweens::Manager(level.world);
  std::vector<std::string> order;
  size_t tweensAtRegistered = 0;
  // Appended after the bridge's own two steps; the bound list runs after all registered ones.
  condition.interactionDelegate.AddListener([&] {
    order.push_back(bridge._tween.IsActive() ? "registered after the fall" : "registered before the fall");
    tweensAtRegistered = tweens.ActiveCount();
  });
  condition.additionalAction.AddListener([&] {
    order.push_back(tweens.ActiveCount() == tweensAtRegistered ? "level data before sinking" : "level data late");
  });
  for (const auto& tile : bridge.allBridgeTiles) EXPECT_EQ(tile->GetObject().Layer(), kLockedLayer);

  level.Swipe(GestureDirection::DownRight);
  const double fired = WaitUntil(level, [&] { return condition.conditionsPassed; });
  EXPECT_EQ(order, (std::vector<std::string>{"registered after the fall", "level data before sinking"}));
  EXPECT_EQ(tweens.ActiveCount(), tweensAtRegistered + 2) << "the plate and its rock sink";
  EXPECT_TRUE(level.Get<InteractableTile>("tile_2_0").interactionCompleted);
  EXPECT_EQ(rock.Parent(), &plate) << "the plate holds its rock";

  const float plateY = PositionOf(plate).y;
  const float rockY = PositionOf(rock).y;
  level.Wait(float(fired + 0.25 - level.world.GetTime().time) - 0.02f);
  EXPECT_FLOAT_EQ(PositionOf(plate).y, plateY) << "nothing moves for the first 0.25 s";
  level.Wait(0.22f);
  EXPECT_NEAR(PositionOf(plate).y, plateY - 0.2f, 1e-4f);
  EXPECT_NEAR(PositionOf(rock).y, rockY - 0.2f, 1e-4f);

  // A sunk plate is not taken back by an undo, and it never shrank.
  level.undoEvent.Raise();
  level.Wait(1.f);
  EXPECT_NEAR(PositionOf(plate).y, plateY - 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(plate.GetTransform().LocalScale().y, SingleTile::kFullScale);
}

TEST(PressurePlates, ARockLeavingAPlateUncompletesItAndTheConditionWaits) {
  TileLevel level({"SRPT", "...Q"}, PlateParts(R"(["#tile_2_0", "#tile_3_1"])"));
  level.Frames(2);
  auto& plate = level.Get<InteractableTile>("tile_2_0");
  auto& condition = level.Get<InteractionTilesCondition>("bridge");
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return plate.interactionCompleted; });
  level.Wait(0.5f);
  level.Swipe(GestureDirection::DownRight);
  level.Wait(1.5f);
  EXPECT_NEAR(PositionOf(level.Get("rock_1_0")).x, PositionOf(level.Tile(3, 0)).x, 0.01f);
  EXPECT_FALSE(plate.interactionCompleted);
  EXPECT_FALSE(condition.conditionsPassed);
  for (const auto& tile : level.Get<Bridge>("bridge").allBridgeTiles) EXPECT_EQ(tile->GetObject().Layer(), kLockedLayer);
}

// A rock pushed on off a plate is let go of: onto a plain tile it is nobody's child again (a
// plate sinking later must not take it along), onto a moving tile it stays that tile's rider.
TEST(PressurePlates, ARockPushedOffAPlateIsLetGoOf) {
  struct Case {
    char beyond;
    const char* parent;  // the id of the rock's parent afterwards, or "" for none
  };
  for (const Case& c : {Case{'T', ""}, Case{'M', "tile_3_0"}}) {
    SCOPED_TRACE(c.beyond);
    TileLevel level({std::string("SRP") + c.beyond},
                    {.legend = {{'P', {"PressurePlate"}}, {'M', {Json{{"prefab", "MovingTile"}}}}}});
    level.Frames(2);
    Object& rock = level.Get("rock_1_0");
    level.Swipe(GestureDirection::DownRight);
    WaitUntil(level, [&] { return rock.Parent() == &level.Tile(2, 0); });
    level.Wait(0.5f);
    level.Swipe(GestureDirection::DownRight);
    level.Wait(1.5f);
    EXPECT_NEAR(PositionOf(rock).x, PositionOf(level.Tile(3, 0)).x, 0.01f);
    EXPECT_FALSE(level.Get<InteractableTile>("tile_2_0").interactionCompleted);
    EXPECT_EQ(rock.Parent(), *c.parent ? &level.Get(c.parent) : nullptr);
  }
}

TEST(PressurePlates, ABridgeUnlocksItsTilesOnlyWhenTheFallCompletes) {
  TileLevel level({"SRPT"}, PlateParts(R"(["#tile_2_0"])"));
  level.Frames(2);
  auto& bridge = level.Get<Bridge>("bridge");
  level.Swipe(GestureDirection::DownRight);
  const double fired = WaitUntil(level, [&] { return level.Get<InteractionTilesCondition>("bridge").conditionsPassed; });
  ASSERT_EQ(bridge.allBridgeTiles.size(), 2u);
  level.Wait(float(fired + bridge.fallDuration - level.world.GetTime().time) - 0.05f);
  for (const auto& tile : bridge.allBridgeTiles) EXPECT_EQ(tile->GetObject().Layer(), kLockedLayer);
  level.Wait(0.1f);
  for (const auto& tile : bridge.allBridgeTiles) EXPECT_EQ(tile->GetObject().Layer(), kTileLayer);
  EXPECT_NEAR(level.Get("bridge").GetTransform().EulerAngles().z, 0.f, 0.01f) << "lies flat";
}

// While the bridge falls into place the level is not at rest: the solver and the dead-end
// notice must not judge a state whose bridge is still on its way.
TEST(PressurePlates, AFallingBridgeKeepsTheLevelFromRest) {
  TileLevel level({"SRPT"}, PlateParts(R"(["#tile_2_0"])"));
  level.Frames(2);
  auto& bridge = level.Get<Bridge>("bridge");
  LevelQuietWatch watch;
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return level.Get<InteractionTilesCondition>("bridge").conditionsPassed; });
  level.Wait(bridge.fallDuration * 0.5f);
  ASSERT_EQ(bridge.allBridgeTiles.at(0)->GetObject().Layer(), kLockedLayer) << "on its way";
  EXPECT_FALSE(LevelIsQuiet(level.world)) << "the bridge is falling";
  EXPECT_FALSE(watch.Quiet(level.world));
  level.Wait(bridge.fallDuration + 0.5f);
  EXPECT_TRUE(LevelIsQuiet(level.world)) << "fallen";
  EXPECT_TRUE(watch.Quiet(level.world));
}

TEST(PressurePlates, AFallenBridgeReleasesTheRockStandingOnItsTile) {
  // A bridge already lying flat, so that a rock can stand on its first deck tile (at x = 3).
  TileLevel level({"ST"}, {.objects = R"({"id": "bridge", "prefab": "FallingBridge",
      "transform": {"position": [2.5, 0, 0], "rotation": [0, 0, 0]},
      "components": [{"type": "InteractionTilesCondition", "InteractableTiles": []}]},
    {"id": "stone", "prefab": "Rock", "transform": {"position": [3, 0.5, 0]}})"});
  auto& bridge = level.Get<Bridge>("bridge");
  auto* body = level.Get("stone").GetComponent<Rigidbody>();
  level.Frames(2);
  ASSERT_TRUE(level.Get<InteractionTilesCondition>("bridge").conditionsPassed);
  level.Wait(bridge.fallDuration - 0.1f);
  EXPECT_FALSE(body->useGravity);
  level.Wait(0.15f);
  EXPECT_TRUE(body->useGravity) << "released from its tile when the fall completes";
}

TEST(PressurePlates, AnEmptyPlateListPassesInTheFirstFrame) {
  TileLevel level({"ST"}, PlateParts("[]"));
  level.Frames(1);
  EXPECT_TRUE(level.Get<InteractionTilesCondition>("bridge").conditionsPassed);
}

// ---- spiritual tiles ----

// X is a spiritual tile whose reaction kills the tween "Spin" and plays "Rise" on a marker.
LevelParts SpiritParts() {
  LevelParts parts;
  parts.objects = std::string(kImitators) + R"(,
      {"id": "reaction", "prefab": "TileReaction", "components": [{"type": "Level3SLM",
        "arrayOfCubeAnimationIdsToKill": ["Spin"], "arrayOfCubeAnimationIdsToPlay": ["Rise"]}]},
      {"id": "marker", "transform": {"position": [9, -3, 9]}, "components": [
        {"type": "TweenAnimation", "animationType": "LocalRotate", "endValue": [0, 180, 0], "loops": -1, "id": "Spin"},
        {"type": "TweenAnimation", "animationType": "MoveY", "endFloat": 0, "autoPlay": false, "id": "Rise"}]})";
  parts.legend['X'] = {Json{{"prefab", "SpiritualTile"},
                            {"components", {{{"type", "SpiritualTile"}, {"_triggerSourceObject", "#reaction"}}}}}};
  return parts;
}

TEST(SpiritualTiles, ThePlayerKneelsTheReactionRunsAndInputReturnsOnlyInIdle) {
  TileLevel level({"SXT"}, SpiritParts());
  level.Frames(2);
  auto& tile = level.Get<SpiritualTile>("tile_1_0");
  auto& controller = level.Get<Animator>("player");
  Tween spin = level.Get<TweenAnimation>("marker").GetTween();
  ASSERT_TRUE(spin.IsPlaying());
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return !PlayerMovement::playerCanMove; });
  WaitUntil(level, [&] { return controller.IsName("HoldingDown"); });
  // The holding-down animation touches the tile: the reaction runs once the event fires.
  WaitUntil(level, [&] { return tile.activatedByPlayer; });
  EXPECT_FALSE(spin.IsActive()) << "killed";
  std::vector<TweenAnimation*> animations;
  level.Get("marker").GetComponents<TweenAnimation>(animations);
  ASSERT_EQ(animations.size(), 2u);
  EXPECT_TRUE(animations[1]->GetTween().IsPlaying()) << "Rise played";
  EXPECT_FALSE(PlayerMovement::playerCanMove) << "still holding the tile";
  EXPECT_FALSE(controller.IsName("Idle"));
  const double idle = WaitUntil(level, [&] { return controller.IsName("Idle"); });
  WaitUntil(level, [&] { return PlayerMovement::playerCanMove; });
  EXPECT_LE(level.world.GetTime().time - idle, 1.5 / 60.0) << "free in the frame the idle state is polled";

  // Used: a swipe moves the player on, and the tile does not hold it again.
  level.Swipe(GestureDirection::DownRight);
  level.Wait(0.6f);
  EXPECT_NEAR(PositionOf(level.Get("player")).x, PositionOf(level.Tile(2, 0)).x, 0.01f);
}

TEST(SpiritualTiles, AnImitatorStopsEverybodyUntilItsAnimationReachesIdleBreathe) {
  LevelParts parts = SpiritParts();
  parts.legend['I'] = {"Tile", Json{{"prefab", "Imitator"}, {"transform", {{"position", {0, 0.2, 0}}}}}};
  TileLevel level({"STT", "IXT"}, parts);
  level.Frames(2);
  auto& tile = level.Get<SpiritualTile>("tile_1_1");
  auto& twin = level.Get<ImitatorMovement>("on1_0_1");
  auto& twinController = level.Get<Animator>("on1_0_1");
  ASSERT_TRUE(twin.imitatePlayerMovement);
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return !twin.imitatePlayerMovement; });
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  WaitUntil(level, [&] { return tile.activatedByImitator; });
  EXPECT_FALSE(tile.activatedByPlayer);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  WaitUntil(level, [&] { return twinController.IsName("IdleBreathe"); });
  WaitUntil(level, [&] { return PlayerMovement::playerCanMove && twin.imitatePlayerMovement; });

  // An imitator on the tile at trigger time wins over the player.
  tile.activatedByImitator = false;
  tile.hasPlayer = true;
  tile.TriggerTile();
  EXPECT_TRUE(tile.activatedByImitator);
  EXPECT_FALSE(tile.activatedByPlayer);
}

TEST(SpiritualTiles, Level3SLMReturnsTrueWithNothingListed) {
  TileLevel level({"ST"}, {.objects = R"({"id": "reaction", "prefab": "TileReaction"})"});
  level.Frames(1);
  EXPECT_TRUE(level.Get<Level3SLM>("reaction").ExecuteOnTriggerMethod());
}

// ---- moving tiles ----

Json Mover(const std::string& extra = "{}") {
  Json m = {{"prefab", "MovingTile"}};
  Json more = Json::parse(extra);
  for (auto& [k, v] : more.items()) m[k] = v;
  return m;
}

TEST(MovingTiles, ThePlayerRidesToTheTargetHeightInDelayPlusDuration) {
  TileLevel level({"SM"}, {.legend = {{'M', {Mover()}}}});
  level.Frames(2);
  auto& tile = level.Get<MovingTile>("tile_1_0");
  level.Swipe(GestureDirection::DownRight);
  const double arrived = WaitUntil(level, [&] { return !PlayerMovement::playerCanMove; });
  EXPECT_EQ(level.Get("player").Parent(), &tile.GetObject());
  const float end = tile.moveDelayY + tile.moveDurationY;
  level.Wait(float(arrived + end - level.world.GetTime().time) - 0.2f);
  EXPECT_LT(PositionOf(tile.GetObject()).y, tile.moveTargetPosY - 0.01f);
  level.Wait(0.17f);
  EXPECT_TRUE(tile.canMove) << "still riding a frame before the end";
  level.Wait(0.04f);
  EXPECT_FLOAT_EQ(PositionOf(tile.GetObject()).y, tile.moveTargetPosY);
  // Its completeActions end the ride: the player is let go and the tile is done.
  EXPECT_FALSE(tile.canMove);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  EXPECT_EQ(level.Get("player").Parent(), nullptr);
  EXPECT_NEAR(PositionOf(level.Get("player")).y, tile.moveTargetPosY + testsupport::kPlayerHeight, 0.02f);
}

TEST(MovingTiles, TheSeatPrefabCarriesThePlayerOnItsOtherAttachPoint) {
  TileLevel level({"SM"}, {.legend = {{'M', {Json{{"prefab", "MovingTileSeat"}}}}}});
  level.Frames(2);
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return !PlayerMovement::playerCanMove; });
  EXPECT_EQ(level.Get("player").Parent(), &level.Get("tile_1_0/Seat"));
}

TEST(MovingTiles, AnImitatorPausesAndEachEntryAppendsItsTurnOn) {
  TileLevel level({"ST", "IM"}, {.objects = kImitators, .legend = {{'M', {Mover()}}}});
  level.Frames(2);
  auto& tile = level.Get<MovingTile>("tile_1_1");
  auto& twin = level.Get<ImitatorMovement>("imitator_0_1");
  const size_t before = tile.completeActions.ListenerCount();
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return !twin.imitatePlayerMovement; });
  EXPECT_EQ(tile.completeActions.ListenerCount(), before + 1);
  EXPECT_TRUE(PlayerMovement::playerCanMove) << "only the player's own ride blocks input";
  WaitUntil(level, [&] { return twin.imitatePlayerMovement; });
  EXPECT_FLOAT_EQ(PositionOf(tile.GetObject()).y, tile.moveTargetPosY);
  EXPECT_FALSE(tile.canMove);
}

TEST(MovingTiles, ARockPlaysTheTilesAnimationsWithoutBlockingInputAndLaterArrivalsAreIgnored) {
  const std::string grow = R"({"components": [{"type": "TweenAnimation", "animationType": "Scale",
      "endValue": [1.3, 1.3, 1.3], "duration": 0.3, "autoPlay": false}]})";
  TileLevel level({"SRMT"}, {.legend = {{'M', {Mover(grow)}}}});
  level.Frames(2);
  auto& tile = level.Get<MovingTile>("tile_2_0");
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return tile._toDetach.Get() != nullptr; });
  EXPECT_EQ(tile._toDetach.Get(), &level.Get("rock_1_0"));
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  level.Wait(0.6f);
  EXPECT_NEAR(tile.GetTransform().LocalScale().x, 1.3f, 1e-4f) << "its own tween animations";
  EXPECT_FLOAT_EQ(PositionOf(tile.GetObject()).y, 0.f) << "a rock does not start the ride";

  tile.OnCompleteAction();
  EXPECT_FALSE(tile.canMove);
  EXPECT_EQ(level.Get("rock_1_0").Parent(), nullptr);
  // The rock pushed back onto it later: nothing happens any more.
  tile._toDetach.Reset();
  tile.OnTriggerEnter(*level.Get("player/GroundChecker").GetComponent<Collider>());
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  EXPECT_EQ(tile._toDetach.Get(), nullptr);
}

// The start of a path that carries a rock off drops the swipe the player made during the push
// (it would walk on); the push itself still ends on the centre of the rock's old tile, since a
// step stopped from outside the walk ends on its target.
// A moving tile (the cell M at `id`) that carries a rock two rows down along a path of its own,
// starting `delay` seconds after the rock arrives.
Json Ferry(const std::string& id, float delay) {
  const std::string self = "#" + id;
  return {{"components",
           {{{"type", "TweenPath"},
             {"isRelative", true},
             {"waypoints", {{0, 0, -2}}},
             {"delay", delay},
             {"duration", 1.0},
             {"autoPlay", false},
             {"onStart", {{{"target", self}, {"call", "MovingTile.OnStartAction"}}}},
             {"onComplete", {{{"target", self}, {"call", "MovingTile.OnCompleteAction"}}}}}}}};
}

TEST(MovingTiles, APathStartDropsThePendingSwipeAndThePushEndsOnTheTileCentre) {
  const Json path = Ferry("tile_2_1", 0.f);
  for (const bool bound : {true, false}) {
    SCOPED_TRACE(bound ? "bound" : "not bound");
    Json mover = path;
    if (!bound) mover["components"][0]["onStart"] = Json::array();
    TileLevel level({".T.", "SRM"}, {.legend = {{'M', {Mover(mover.dump())}}}});
    level.Frames(2);
    auto& tile = level.Get<MovingTile>("tile_2_1");
    level.Swipe(GestureDirection::DownRight);
    level.Swipe(GestureDirection::UpRight);  // pending while the push runs
    ASSERT_EQ(tile._toDetach.Get(), nullptr) << "made before the rock arrives";
    WaitUntil(level, [&] { return !tile.canMove; });
    level.Wait(1.f);
    const Vec3 player = PositionOf(level.Get("player"));
    const Vec3 end = PositionOf(level.Tile(1, bound ? 1 : 0));
    EXPECT_NEAR(player.x, end.x, 0.01f);
    EXPECT_NEAR(player.z, end.z, 0.01f);
    EXPECT_NEAR(PositionOf(tile.GetObject()).z, PositionOf(level.Tile(1, 1)).z - 2.f, 1e-3f);
    EXPECT_TRUE(PlayerMovement::playerCanMove);
  }
}

// While the tile carries the rock, the push cannot be taken back: the rock's slide back would
// fight the ride and leave it between tiles. Once the ride is over it never can: the rock would
// fly back across the level, and the pusher would step back onto the tile above it, a tile it
// never came from.
TEST(MovingTiles, AnUndoWaitsWhileTheTileCarriesTheRockAndIsRefusedAfterTheRide) {
  TileLevel level({".T.", "SRM"}, {.legend = {{'M', {Mover(Ferry("tile_2_1", 0.8f).dump())}}}});
  level.Frames(2);
  auto& tile = level.Get<MovingTile>("tile_2_1");
  Object& rock = level.Get("rock_1_1");
  Object& player = level.Get("player");
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return tile._toDetach.Get() != nullptr; });
  level.Wait(1.2f);  // the slide is over, the ride is under way
  ASSERT_TRUE(tile.canMove);
  EXPECT_TRUE(rock.GetComponent<RockEntity>()->IsSliding()) << "riding counts as moving";
  level.undoEvent.Raise();
  WaitUntil(level, [&] { return !tile.canMove; });
  level.Wait(1.f);
  EXPECT_EQ(rock.Parent(), nullptr);
  EXPECT_NEAR(PositionOf(rock).x, PositionOf(tile.GetObject()).x, 1e-3f);
  EXPECT_NEAR(PositionOf(rock).z, -2.f, 1e-3f) << "set down on the tile, where the ride ended";

  EXPECT_EQ(level.manager.LatestStepReadiness(), UndoReadiness::MOVED_ON);
  level.undoEvent.Raise();
  level.Wait(1.f);
  EXPECT_NEAR(PositionOf(rock).z, -2.f, 1e-3f);
  EXPECT_NEAR(PositionOf(player).x, 1.f, 1e-3f);
  EXPECT_NEAR(PositionOf(player).z, 0.f, 1e-3f) << "the pusher stays on the stone's old tile";
  EXPECT_EQ(level.points.UndoPoints, 3);
}

// However soon the ride sets off after the rock arrives, even while the push still slides the
// rock onto the tile, the rock ends the ride centred on the tile and at its height above it.
TEST(MovingTiles, ARockEndsItsRideCentredOnTheTileHoweverSoonTheRideSetsOff) {
  for (const float delay : {0.f, 0.3f, 0.8f}) {
    SCOPED_TRACE(delay);
    Json ferry = Ferry("tile_2_0", delay);
    ferry["components"][0]["waypoints"] = {{0, 0.6, 0}, {0, 0.6, -2}, {0, 0, -2}};
    TileLevel level({"SRM"}, {.legend = {{'M', {Mover(ferry.dump())}}}});
    level.Frames(2);
    auto& tile = level.Get<MovingTile>("tile_2_0");
    Object& rock = level.Get("rock_1_0");
    const float height = PositionOf(rock).y - PositionOf(tile.GetObject()).y;
    level.Swipe(GestureDirection::DownRight);
    WaitUntil(level, [&] { return !tile.canMove; });
    level.Frames(2);
    const Vec3 end = PositionOf(tile.GetObject());
    EXPECT_NEAR(end.z, PositionOf(level.Tile(1, 0)).z - 2.f, 1e-3f) << "at the end of its path";
    EXPECT_NEAR(PositionOf(rock).x, end.x, 1e-3f);
    EXPECT_NEAR(PositionOf(rock).z, end.z, 1e-3f);
    EXPECT_NEAR(PositionOf(rock).y - end.y, height, 1e-3f);
  }
}

// ---- elevators ----

// The rock sits on the elevator E; pushing it onto the plate P puts the player on E, and the
// condition on E sends it along its path.
LevelParts ElevatorParts(bool isStatic) {
  Json elevator = {{"prefab", "Elevator"},
                   {"components",
                    {{{"type", "ElevatorTile"}, {"staticElevator", isStatic}},
                     {{"type", "InteractionTilesCondition"}, {"InteractableTiles", {"#tile_2_0"}}}}}};
  // The start of the path stops the player through the prefab's own binding; a static elevator
  // is tested without it, to see what the condition alone does.
  if (isStatic) elevator["components"].push_back({{"type", "TweenPath"}, {"onStart", Json::array()}});
  Json rock = {{"prefab", "Rock"}, {"transform", {{"position", {0, 0.5, 0}}}}};
  return {.legend = {{'E', {elevator, rock}}, {'P', {"PressurePlate"}}}};
}

TEST(Elevators, TheElevatorLocksCarriesThePlayerAndSetsItDownAtThePathsEnd) {
  TileLevel level({"SEP"}, ElevatorParts(false));
  level.Frames(2);
  Object& elevator = level.Tile(1, 0);
  auto& condition = level.Get<InteractionTilesCondition>("tile_1_0");
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return condition.conditionsPassed; });
  EXPECT_EQ(elevator.Layer(), kLockedLayer);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  EXPECT_EQ(level.Get("player").Parent(), &elevator);
  WaitUntil(level, [&] { return elevator.Layer() == kTileLayer; });
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  EXPECT_EQ(level.Get("player").Parent(), nullptr);
  EXPECT_NEAR(PositionOf(elevator).z, -2.f, 1e-3f) << "at the end of its path";
  EXPECT_NEAR(PositionOf(level.Get("player")).z, -2.f, 0.02f);
}

TEST(Elevators, AStaticElevatorNeitherLocksNorTakesThePlayerButStillEnds) {
  TileLevel level({"SEP"}, ElevatorParts(true));
  level.Frames(2);
  Object& elevator = level.Tile(1, 0);
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return level.Get<InteractionTilesCondition>("tile_1_0").conditionsPassed; });
  EXPECT_EQ(elevator.Layer(), kTileLayer);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  elevator.SetLayer(kLockedLayer);  // the end of the path unlocks it again
  WaitUntil(level, [&] { return elevator.Layer() == kTileLayer; });
}

TEST(Elevators, TheEndOfThePathReleasesThePlayerOnlyWhenItStandsOnTheElevator) {
  TileLevel level({"SEP"}, ElevatorParts(false));
  level.Frames(2);
  auto& elevator = level.Get<ElevatorTile>("tile_1_0");
  PlayerMovement::playerCanMove = false;
  elevator.OnCompleteAction();  // nobody on it yet
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  EXPECT_EQ(elevator.GetObject().Layer(), kTileLayer);
}

TEST(Elevators, APathStartTakesTheRockAlongAndItsEndSetsItDown) {
  Json elevator = {{"prefab", "Elevator"},
                   {"components", {{{"type", "InteractionTilesCondition"}, {"InteractableTiles", Json::array()}}}}};
  Json rock = {{"prefab", "Rock"}, {"id", "cargo"}, {"transform", {{"position", {0, 0.5, 0}}}}};
  TileLevel level({"S.E"}, {.legend = {{'E', {elevator, rock}}}});
  Object& cargo = level.Get("cargo");
  Object& lift = level.Tile(2, 0);
  WaitUntil(level, [&] { return cargo.Parent() == &lift; });
  EXPECT_TRUE(PlayerMovement::playerCanMove) << "the player is not on it";
  WaitUntil(level, [&] { return cargo.Parent() == nullptr; });
  EXPECT_NEAR(PositionOf(cargo).z, PositionOf(lift).z, 1e-3f);
  EXPECT_NEAR(PositionOf(lift).z, -2.f, 1e-3f);
}

// DetachOther, bound at the end of the path, sets down what rides the elevator, the player or a
// rock; never a sensor of the player (whose collider the volume saw last).
TEST(Elevators, DetachOtherSetsDownTheRiderNotASensor) {
  const Json detachOther = {{{"target", "#tile_1_0"}, {"call", "ElevatorTile.DetachOther"}}};
  {
    SCOPED_TRACE("the player rides");
    LevelParts parts = ElevatorParts(false);
    parts.legend['E'][0]["components"].push_back({{"type", "TweenPath"}, {"onComplete", detachOther}});
    TileLevel level({"SEP"}, parts);
    level.Frames(2);
    Object& elevator = level.Tile(1, 0);
    Object& player = level.Get("player");
    Object& groundChecker = level.Get("player/GroundChecker");
    level.Swipe(GestureDirection::DownRight);
    WaitUntil(level, [&] { return player.Parent() == &elevator; });
    WaitUntil(level, [&] { return player.Parent() == nullptr; });
    EXPECT_EQ(groundChecker.Parent(), &player);
    EXPECT_NEAR(PositionOf(player).z, -2.f, 0.02f);
  }
  {
    SCOPED_TRACE("a rock rides, the player stands next to it");
    Json elevator = {{"prefab", "Elevator"},
                     {"components",
                      {{{"type", "InteractionTilesCondition"}, {"InteractableTiles", Json::array()}},
                       {{"type", "TweenPath"}, {"delay", 0.5}, {"onComplete", detachOther}}}}};
    Json rock = {{"prefab", "Rock"}, {"id", "cargo"}, {"transform", {{"position", {0, 0.5, 0}}}}};
    TileLevel level({"SE"}, {.legend = {{'E', {elevator, rock}}}});
    Object& cargo = level.Get("cargo");
    Object& lift = level.Tile(1, 0);
    WaitUntil(level, [&] { return cargo.Parent() == &lift; });
    WaitUntil(level, [&] { return lift.Layer() == kTileLayer && PositionOf(lift).z < -1.999f; });
    level.Frames(1);
    EXPECT_EQ(cargo.Parent(), nullptr);
    EXPECT_NEAR(PositionOf(cargo).z, -2.f, 1e-3f);
    EXPECT_EQ(level.Get("player/RockChecker").Parent(), &level.Get("player"));
  }
}

// ---- the level-start set-down ----

TEST(LevelStart, OnCompleteSetsThePlayerDownAtGroundHeightOrAtTheTile) {
  TileLevel level({"ST"}, {.objects = R"({"id": "down", "transform": {"position": [3, 1, -2]},
                                          "components": [{"type": "OnComplete"}]})",
                           .player = R"({"components": [{"type": "Player", "shouldStartAtStartingPoint": true}]})"});
  level.Frames(2);
  auto& setDown = level.Get<OnComplete>("down");
  Object& player = level.Get("player");
  setDown.OnCompleteAction();
  EXPECT_EQ(player.Parent(), nullptr);
  EXPECT_NEAR(PositionOf(player).y, 1.f + GlobalProperties::GROUND_HEIGHT, 1e-5f);
  EXPECT_NEAR(PositionOf(player).x, 3.f, 1e-5f);

  // Without a startHere the other-tile call does nothing; with one it sets down at height 0.
  setDown.OnCompleteActionOtherTile(nullptr);
  EXPECT_NEAR(PositionOf(player).y, 1.f + GlobalProperties::GROUND_HEIGHT, 1e-5f);
  level.Get<Player>("player").startHere.Reset(&level.Tile(1, 0));
  setDown.OnCompleteActionOtherTile(nullptr);
  EXPECT_NEAR(PositionOf(player).y, 1.f, 1e-5f);
  // The stand-up: from kneeling to "Up".
  WaitUntil(level, [&] { return level.Get<Animator>("player").IsName("Up"); });
}


// A start tile that comes down with the player on its seat (the level's starting point) sets the
// player down on its own top when it lands: free of the tile, at a player's height above it and
// free to move.
TEST(LevelStart, AnArrivalTileSetsThePlayerDownOnItselfWhenItLands) {
  const Json arrival = {{"prefab", "ArrivalTile"}, {"transform", {{"position", {0, 3, 0}}}}};
  TileLevel level({"ST"}, {.objects = R"({"id": "gm", "components": [{"type": "GameManager"}]})",
                           .legend = {{'S', {arrival}}},
                           .player = R"({"components": [{"type": "Player", "shouldStartAtStartingPoint": true}]})"});
  level.Frames(2);
  Object& player = level.Get("player");
  Object& tile = level.Tile(0, 0);
  EXPECT_EQ(player.Parent(), &level.Get("tile_0_0/Seat"));
  EXPECT_FALSE(PlayerMovement::playerCanMove) << "kneeling on the way down";
  WaitUntil(level, [&] { return player.Parent() == nullptr; });
  EXPECT_NEAR(PositionOf(tile).y, 0.f, 1e-4f);
  EXPECT_NEAR(PositionOf(player).y, testsupport::kPlayerHeight, 1e-3f);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  level.Swipe(GestureDirection::DownRight);
  WaitUntil(level, [&] { return PositionOf(player).x > 0.99f; });
}

}  // namespace
}  // namespace tf
