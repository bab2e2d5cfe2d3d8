/*
 * Runs the Player component and its neighbours in small levels built from rows of letters, then
 * reads back positions, parents, flags and log lines. Most tests create a LevelFixture, fetch the
 * player's parts, and step frames before asserting, because placement, ground contact and mirrored
 * state take effect in a frame and not on construction. Movement permission, the pending swipe
 * direction, the singletons and the current store are process-wide, so tests that change them
 * outside the fixture put them back. The Actor tests near the end use a bare World where a
 * complete player would hide what is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "game/actors/actor_state_monitor_undo.h"
#include "game/flow/fireplace.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;
using testsupport::PositionOf;
using testsupport::kPlayerHeight;

// One combination of the two start settings with its expected result. When both are set, startHere
// decides the position and the starting point setting still causes the kneel.
struct StartCase {
  const char* name;
  bool atStartingPoint;
  bool withStartHere;
  float expectX;  // where the player stands after its first frame
  // Also stands for movement being off, since the test expects playerCanMove to be the opposite.
  bool kneels;
};

class PlayerStart : public ::testing::TestWithParam<StartCase> {};

// Follows one start through placement, parenting and the first swipe. The S sits in the second
// column, so the origin has a tile at x = -1 and even a player that was never relocated can walk
// UpLeft.
TEST_P(PlayerStart, PlacesKneelsAndSwitchesMovementOff) {
  const StartCase& c = GetParam();
  nlohmann::json player = {{"type", "Player"}, {"shouldStartAtStartingPoint", c.atStartingPoint}};
  // The key is left out entirely when unused, so the component keeps its own default instead of
  // receiving an empty reference.
  if (c.withStartHere) player["startHere"] = "#here";
  LevelFixture s({"TSTTT"},
                 {.objects = R"({"id": "start", "name": "Start", "tag": "StartingPoint", "transform": {"position": [2, 0.2, 0]}},
                                {"id": "here", "name": "Here", "transform": {"position": [3, 0.2, 0]}})",
                  .player = nlohmann::json{{"components", {player}}}.dump()});
  Object& start = s.Get("start");
  Object& here = s.Get("here");
  PlayerParts p = s.Player();
  s.Frames(1);
  EXPECT_NEAR(PositionOf(*p.object).x, c.expectX, 1e-4f);
  EXPECT_EQ(p.animator->IsAnimationPlaying("Kneel"), c.kneels);
  EXPECT_EQ(PlayerMovement::playerCanMove, !c.kneels);
  // Tested before atStartingPoint because with both set the parent must be the startHere object.
  // With neither set the parent is not checked.
  if (c.withStartHere) {
    EXPECT_EQ(p.object->Parent(), &here);
  } else if (c.atStartingPoint) {
    EXPECT_EQ(p.object->Parent(), &start);
  }

  // While movement is off a swipe is discarded.
  s.Frames(1);
  s.Swipe(GestureDirection::UpLeft);
  s.Frames(40);
  // A player free to move ends one tile towards -x, for example from 3 to 2 in StartHereAlone,
  // while a kneeling one stays at expectX. Forty frames leave time for that walk to finish.
  EXPECT_NEAR(PositionOf(*p.object).x, c.kneels ? c.expectX : c.expectX - 1.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStart,
    ::testing::Values(StartCase{"WhereItStands", false, false, 0.f, false},
                      StartCase{"AtStartingPoint", true, false, 2.f, true},
                      StartCase{"StartHereWinsOverStartingPoint", true, true, 3.f, true},
                      StartCase{"StartHereAlone", false, true, 3.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No object carries the starting point tag here. The position stays unchanged, yet movement is
// still switched off, so the switch does not depend on finding the object.
TEST(Player, MissingStartingPointLeavesThePlayerWhereItIs) {
  LevelFixture s({"TS"}, {.player = R"({"components": [{"type": "Player", "shouldStartAtStartingPoint": true}]})"});
  PlayerParts p = s.Player();
  s.Frames(1);
  EXPECT_NEAR(PositionOf(*p.object).x, 0.f, 1e-4f);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
}

// The first player holds the singletons for as long as it lives. A second one neither replaces it
// nor inherits the place when the first is destroyed; the instance stays null until a newly
// created player claims it.
TEST(Player, IdentityAndSingletons) {
  LevelFixture s({"S"});
  PlayerParts p = s.Player();
  EXPECT_EQ(p.player->ActorId(), "Player");  // the object's name replaces the default id
  EXPECT_EQ(Player::Instance(), p.player);
  EXPECT_EQ(PlayerMovement::Instance(), p.movement);
  EXPECT_EQ(PlayerAnimator::Instance(), p.animator);
  EXPECT_TRUE(p.movement->isPlayer);

  s.AddToCell("Player", "second", 0, 0, kPlayerHeight);
  PlayerParts second = s.Player("second_0_0");
  EXPECT_EQ(Player::Instance(), p.player);
  EXPECT_EQ(PlayerMovement::Instance(), p.movement);
  s.world.Destroy(*p.object);
  // The frame lets the destruction take effect before the instance is read.
  s.Frames(1);
  EXPECT_EQ(Player::Instance(), nullptr);
  s.AddToCell("Player", "third", 0, 0, kPlayerHeight);
  PlayerParts third = s.Player("third_0_0");
  EXPECT_EQ(Player::Instance(), third.player);
  EXPECT_EQ(PlayerMovement::Instance(), third.movement);
  (void)second;
}

// Checks the fall as a timeline: a wait, a shrink to a hundredth of the size, another wait, then a
// drop of 0.33 combined with a slide of 1 along z. Detaching, blocking reparenting and notifying
// the listeners must all happen inside the call, before any frame runs.
TEST(Player, FallShrinksThenDropsAndSlidesAway) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  Object& tile = s.AddToCell("Tile", "far", 5, -5);
  int reactions = 0;
  std::vector<int> order;
  p.player->particlesReactionToPlayerFalldown.AddListener([&] { order.push_back(1); ++reactions; });
  // A second listener shows that listeners run in the order they were added.
  p.player->particlesReactionToPlayerFalldown.AddListener([&] { order.push_back(2); });
  s.Frames(2);
  p.object->SetParent(&tile, true);
  // Read after the reparenting, so the offsets below measure the fall alone.
  const Vec3 from = PositionOf(*p.object);
  p.player->DetachPlayerToFall();
  EXPECT_EQ(p.object->Parent(), nullptr);
  EXPECT_FALSE(p.movement->isParentable);
  EXPECT_EQ(reactions, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  // Expected state at one moment, with the offset relative to the position just before the fall.
  struct Sample {
    float at;  // seconds after the fall began
    float scale;
    Vec3 offset;
  };
  // Times must ascend, because the loop below only steps forward. At 2.25 s the drop is half done:
  // half of -0.33 is -0.165 and half of the slide is 0.5.
  const std::vector<Sample> samples = {
      {0.25f, 1.f, {0, 0, 0}},        // waiting to shrink
      {0.7f, 0.01f, {0, 0, 0}},       // shrunk, not yet dropping
      {1.9f, 0.01f, {0, 0, 0}},
      {2.25f, 0.01f, {0, -0.165f, 0.5f}},  // halfway through the drop (linear ease)
      {2.6f, 0.01f, {0, -0.33f, 1.f}},  // dropped and slid away
  };
  float elapsed = 0.f;
  for (const Sample& smp : samples) {
    // The small tolerance keeps rounding in the summed frame times from adding a frame when
    // elapsed has practically reached the sample time.
    while (elapsed + 1e-4f < smp.at) {
      s.world.Step();
      elapsed += s.world.GetTime().deltaTime;
    }
    const Vec3 at = PositionOf(*p.object);
    EXPECT_NEAR(p.object->GetTransform().LocalScale().x, smp.scale, 1e-3f) << smp.at;
    EXPECT_NEAR(at.y - from.y, smp.offset.y, 1e-3f) << smp.at;
    EXPECT_NEAR(at.z - from.z, smp.offset.z, 1e-3f) << smp.at;
    EXPECT_NEAR(at.x, from.x, 1e-4f) << smp.at;
  }
}

// Detaching does not stop walking, so the swipe still starts a move. What must not happen is that
// the player is parented to a tile again on the way or on arrival, which would tie it to the level
// while it falls.
TEST(Player, FallStopsReparentingToTiles) {
  LevelFixture s({"STT"});
  PlayerParts p = s.Player();
  s.Frames(2);
  p.player->DetachPlayerToFall();
  s.Swipe(GestureDirection::DownRight);
  EXPECT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_EQ(p.object->Parent(), nullptr);
}

// Saves twice from different positions, so the second write has to replace the first.
TEST(Player, SaveStoresTheLatestWorldPosition) {
  // The current store is process-wide. The previous one is kept here and handed back at the end,
  // so later tests do not read this position.
  auto previous = Store::SetCurrent(std::make_unique<MemoryStore>());
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(1);
  p.player->Save();
  p.object->GetTransform().SetPosition({1.f, kPlayerHeight, 0.f});
  p.player->Save();
  // The fallback of -9 matches neither saved position, so a missing key cannot pass as a stored
  // value.
  const Vec3 stored = Store::Current().GetVec3("player:position", Vec3{-9.f});
  EXPECT_EQ(stored, Vec3(1.f, kPlayerHeight, 0.f));
  Store::SetCurrent(std::move(previous));
}

// A tile that only counts how often it was triggered.
class CountingTile : public Component, public ITile {
  TF_COMPONENT(CountingTile)
 public:
  int triggered = 0;
  void SetTileType(TileTypes) override {}
  void UnlockTile() override {}
  void LockTile() override {}
  void UnParentFromTile() override {}
  void TriggerTile() override { ++triggered; }
  TileTypes GetTileType() const override { return TileTypes::SPIRITUAL; }
};
TF_REGISTER_COMPONENT(CountingTile) {}

// TriggerTile acts on the tile recorded by the ground checker, and that record only exists once a
// frame has brought the two into contact. The legend swaps the S tile for one that counts its
// calls.
TEST(Player, TriggerTileReachesTheTileTheGroundCheckerEntered) {
  const nlohmann::json spiritual = {{"name", "spiritual"}, {"layer", "Tile"},
                                    {"components", {{{"type", "BoxCollider"}, {"size", {1, 0.6, 1}}, {"isTrigger", true}},
                                                    {{"type", "CountingTile"}}}}};
  LevelFixture s({"S"}, {.legend = {{'S', {spiritual}}}});
  Object& tile = s.Tile(0, 0);
  auto& counting = *tile.GetComponent<CountingTile>();
  PlayerParts p = s.Player();
  p.player->TriggerTile();  // before any contact: nothing recorded, nothing happens
  EXPECT_EQ(counting.triggered, 0);
  s.Frames(1);
  EXPECT_EQ(p.ground->currentTileObject.Get(), &tile);
  p.player->TriggerTile();
  EXPECT_EQ(counting.triggered, 1);
}

// Content reaches these operations by name, so renaming or unbinding one breaks scenes without a
// compile error. The first half sends messages and checks their effect; the second only looks
// names up in the registry.
TEST(Player, ContentCallsTheBoundOperations) {
  LevelFixture s({"ST"});
  PlayerParts p = s.Player();
  s.Frames(1);
  EXPECT_EQ(p.object->SendMessage("StartKneel"), 1);
  EXPECT_TRUE(p.controller->GetBool("Kneel"));
  EXPECT_EQ(p.object->SendMessage("DisablePlayerMovement"), 1);
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  EXPECT_EQ(p.object->SendMessage("AllowPlayerMovement"), 1);
  EXPECT_TRUE(PlayerMovement::playerCanMove);
  EXPECT_EQ(p.object->SendMessage("DetachPlayerToFall"), 1);
  EXPECT_FALSE(p.movement->isParentable);
  for (const char* op : {"Player.TriggerTile", "Player.DetachPlayerToFall", "Player.Save",
                         "PlayerAnimator.StartPortalWalkIn", "PlayerAnimator.StopHoldingDown",
                         "FemaleTutorial.SitFemale", "PlayerMovement.ClearMovement",
                         "PlayerMovement.StopMoveAlongAxis"}) {
    // Each entry is split at the dot: "Player.Save" gives the type "Player" and the operation
    // "Save".
    const std::string text = op;
    const size_t dot = text.find('.');
    const TypeInfo* type = TypeRegistry::Instance().Find(text.substr(0, dot));
    ASSERT_NE(type, nullptr) << op;
    EXPECT_NE(type->FindOperation(text.substr(dot + 1)), nullptr) << op;
  }
  for (const char* name : {"PlaySpecialAnimation", "ActorStateMonitorUndo", "GroundCheckerData", "TileMonitor",
                           "ActorRotator", "Swipes", "PlayerData"}) {
    EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
  }
}

TEST(Player, PortalActionStartsTheWalkIn) {
  LevelFixture s({"S"});
  PlayerParts p = s.Player();
  EXPECT_TRUE(p.player->playerUnusualActions->PortalActionC02L03());
  EXPECT_TRUE(p.controller->GetBool("PortalWalkIn"));
}

// The smallest concrete Actor. It overrides nothing but the required ActorKind, so the id handling
// under test is the base class's own.
class PlainActor : public Actor {
  TF_COMPONENT(PlainActor)
 protected:
  void ActorKind() override {}
};
TF_REGISTER_COMPONENT(PlainActor) { type.Base<Actor>(); }

// An unset id and an empty one are different inputs: only the unset one is replaced by the
// default.
TEST(Actor, UnsetIdBecomesTheDefaultAndAnEmptyOneStays) {
  struct Case {
    std::optional<std::string> set;
    std::string expected;
  };
  for (const Case& c : {Case{std::nullopt, "DefaultActorId"}, Case{"", ""}, Case{"Nivra", "Nivra"}}) {
    World world;
    // Awake is held back so that the id can be assigned first; it is resolved on resuming, without
    // a frame being stepped.
    world.SuspendAwake();
    auto& actor = world.CreateObject("npc").AddComponent<PlainActor>();
    actor.actor_id = c.set;
    world.ResumeAwake();
    EXPECT_EQ(actor.ActorId(), c.expected);
    EXPECT_TRUE(actor.actor_id.has_value());
  }
}

TEST(Actor, MissingPartsAreLoggedWithTheObjectName) {
  ScopedLogCapture log;
  World world;
  Object& o = world.CreateObject("Lonely");
  o.AddComponent<PlayerMovement>();
  EXPECT_TRUE(log->Contains("Exception at Lonely: no GroundCheckerData among the children")) << log->Texts().size();
  // Without its parts the movement refuses every move and never throws.
  Swipes::currentlyEndedDirection = GestureDirection::DownRight;
  world.Step();
  world.Step();
  EXPECT_FALSE(o.GetComponent<PlayerMovement>()->currentlyWalking);
  // Both values are static and outlive this world, so they are reset for the tests that follow.
  Swipes::currentlyEndedDirection = GestureDirection::Any;
  PlayerMovement::playerCanMove = true;
}

// An invalid state must cost no more than a log entry: the value is left alone, the rest of the
// start-up runs and the player can still walk.
TEST(Actor, UndefinedStateIsReportedAndTheGameGoesOn) {
  ScopedLogCapture log;
  LevelFixture s({"STF"}, {.objects = R"({"id": "fireplace", "components": [{"type": "Fireplace"}]})"});
  PlayerParts p = s.Player();
  // Content cannot write a state outside the enumeration; set before the start-up reads it.
  p.movement->actorState = static_cast<ActorState>(9);
  s.Frames(1);
  bool reported = false;
  for (const auto& line : log->Texts()) {
    // Both words must occur in the same line, so that the report ties the bad argument to the
    // object it came from.
    reported = reported || (line.find("Player") != std::string::npos && line.find("actorStateReference") != std::string::npos);
  }
  EXPECT_TRUE(reported);
  EXPECT_EQ(static_cast<int>(p.movement->actorState), 9);
  s.Swipe(GestureDirection::DownRight);  // the player still moves ...
  s.Frames(40);
  EXPECT_NEAR(PositionOf(*p.object).x, 1.f, 1e-3f);
  EXPECT_FALSE(PlayerMovement::playerCanMove);  // ... and its start-up found the fireplace
}

// The monitor is added to a finished player, finds the movement by itself within one frame, and
// then copies its state. A change made between frames is visible after the next one.
TEST(ActorStateMonitorUndo, MirrorsTheActorStateEveryFrame) {
  LevelFixture s({"S"});
  PlayerParts p = s.Player();
  auto& monitor = p.object->AddComponent<ActorStateMonitorUndo>();
  s.Frames(1);
  EXPECT_EQ(monitor.actorMovement.Get(), p.movement);
  EXPECT_EQ(monitor.monitoredActorState, ActorState::IDLE);
  p.movement->actorStateController->SetStateBusyDoingAction(p.movement->actorState);
  s.Frames(1);
  EXPECT_EQ(monitor.monitoredActorState, ActorState::BUSY_DOING_ACTION);
}

}  // namespace
}  // namespace tf
