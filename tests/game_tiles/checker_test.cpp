// The obstacle checkers on a tiny cross of tiles: what each direction records, which layers are
// recorded, and the rock checker's push question.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/actors/actor_movement.h"
#include "game/actors/base_npc.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/unusual_trigger_checker.h"
#include <optional>

#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;

// Checker and obstacles share this height, so they differ in x and z alone.
constexpr float kCheckerHeight = 0.5f;

// A trigger that counts its activations, as a portal would.
class CountingTrigger : public Component, public IUnusualAction {
 public:
  bool Activated() const override { return activated; }
  void SetActivated(bool a) override { activated = a; }
  void ActivateUnusual() override { ++count; }
  bool activated = false;
  int count = 0;
};

// A lone checker at the origin over a cross of shipped tiles; the obstacles are plain boxes (with
// a test component where one is needed), which no prefab makes.
class CheckerTest : public ::testing::Test {
 protected:
  void SetUp() override { Level({".T.", "TTT", ".T."}); }
  // A level whose second row's second cell is the world origin.
  void Level(std::vector<std::string> rows) {
    // References and pointers into the previous level dangle from here on, so a test that rebuilds
    // it has to fetch its objects again.
    level.reset();
    // Columns run along +x and rows along -z: the cell in column c and row r lies at (c - 1, 0, 1
    // - r), which puts column 1, row 1 at the origin.
    level.emplace(std::move(rows), testsupport::LevelParts{.origin = Vec3{-1.f, 0.f, 1.f}});
    ActorMovement::rockPushMoveSpeedReadonly = 2.f;  // what a walking actor would share
  }
  TileLevel& S() { return *level; }
  template <class C>
  C& Checker(const std::vector<std::string>& layers = {}) {
    C* c = nullptr;
    Build([&] {
      Object& o = S().world.CreateObject("Checker");
      o.GetTransform().SetPosition({0.f, kCheckerHeight, 0.f});
      c = &o.AddComponent<C>();
      // Set while waking is suspended, so the component already has its list when it wakes. The
      // tests set the layer masks after this helper returns, which is still ahead of the first
      // frame they run.
      c->obstacleLayersList = layers;
    });
    return *c;
  }
  // An obstacle one tile away in a grid direction, on a layer, optionally with a component.
  template <class C = Component>
  Object& Obstacle(const std::string& name, Vec3 at, int layer) {
    Object* o = nullptr;
    Build([&] {
      o = &S().world.CreateObject(name);
      o->SetLayer(layer);
      o->GetTransform().SetPosition({at.x, kCheckerHeight, at.z});
      // A box of 0.8 around x = 1 reaches from 0.6 to 1.4, so it stays inside its own one-unit
      // cell.
      o->AddComponent<BoxCollider>().size = Vec3(0.8f);
      // The default argument Component stands for "no extra component"; the branch is then
      // discarded at compile time.
      if constexpr (!std::is_same_v<C, Component>) o->AddComponent<C>();
    });
    return *o;
  }
  template <class F>
  void Build(F&& f) {
    // Adding a component would otherwise wake it at once, before f has filled in its fields, layer
    // and position.
    S().world.SuspendAwake();
    f();
    S().world.ResumeAwake();
  }

  // Empty until SetUp calls Level, and refilled whenever a test wants other rows; S() must not be
  // called before that.
  std::optional<TileLevel> level;
};

// The offset from the checker in tiles, then the flags expected for it. Front is world -z here,
// and the flags are listed back first.
struct DirectionCase {
  const char* name;
  Vec3 at;
  bool back, front, left, right;
};

class RockDirections : public CheckerTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(RockDirections, RockOneTileAwaySetsThatDirectionOnly) {
  const DirectionCase& c = GetParam();
  std::vector<std::string> rows = {".T.", "TTT", ".T."};
  // The inverse of the layout in Level: offset (0, 0, -1) gives rows[2][1], and (1, 0, 0) gives
  // rows[1][2].
  rows[size_t(1 - int(c.at.z))][size_t(1 + int(c.at.x))] = 'R';
  Level(rows);
  RockChecker& checker = Checker<RockChecker>();
  checker._rockLayer = test::kRockMask;
  // Cell ids take the column first and the row second, the other way round from the indexing of
  // rows above.
  RockEntity& rock = S().Get<RockEntity>(testsupport::LevelFixture::CellId("rock", 1 + int(c.at.x), 1 - int(c.at.z)));
  S().Frames(1);
  EXPECT_EQ(checker.isRockInBack, c.back);
  EXPECT_EQ(checker.isRockInFront, c.front);
  EXPECT_EQ(checker.isRockOnLeft, c.left);
  EXPECT_EQ(checker.isRockOnRight, c.right);
  const std::pair<Handle<RockEntity>*, bool> entities[] = {{&checker._rockEntityBack, c.back},
                                                           {&checker._rockEntityFwd, c.front},
                                                           {&checker._rockEntityLeft, c.left},
                                                           {&checker._rockEntityRight, c.right}};
  // The three directions without a rock must hold null, so a rock recorded under two directions
  // fails as well.
  for (auto [entity, set] : entities) EXPECT_EQ(entity->Get(), set ? &rock : nullptr);
  const std::pair<Handle<Object>*, bool> objects[] = {{&checker.collidedRockBack, c.back},
                                                      {&checker.collidedRockFwd, c.front},
                                                      {&checker.collidedRockLeft, c.left},
                                                      {&checker.collidedRockRight, c.right}};
  for (auto [object, set] : objects) EXPECT_EQ(object->Get(), set ? &rock.GetObject() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, RockDirections,
                         ::testing::Values(DirectionCase{"WorldMinusZIsFront", {0, 0, -1}, false, true, false, false},
                                           DirectionCase{"WorldPlusZIsBack", {0, 0, 1}, true, false, false, false},
                                           DirectionCase{"WorldMinusXIsLeft", {-1, 0, 0}, false, false, true, false},
                                           DirectionCase{"WorldPlusXIsRight", {1, 0, 0}, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckerTest, RecordsFollowTheRockFrameByFrame) {
  RockChecker& checker = Checker<RockChecker>();
  checker._rockLayer = test::kRockMask;
  Object& rock = Obstacle<RockEntity>("rock", {1, 0, 0}, test::kRockLayer);
  S().Frames(1);
  ASSERT_TRUE(checker.isRockOnRight);
  // Three tiles away is out of the checker's reach, though the rock still exists, so its handles
  // do not become null by themselves.
  rock.GetTransform().SetPosition({3.f, kCheckerHeight, 0.f});
  S().Frames(1);
  // One frame has to clear the flag, the object and the entity together; a stale entity could
  // otherwise still be pushed.
  EXPECT_FALSE(checker.isRockOnRight);
  EXPECT_FALSE(checker.collidedRockRight);
  EXPECT_FALSE(checker._rockEntityRight);
}

struct LayerListCase {
  const char* name;
  std::vector<std::string> list;
  int obstacleLayer;
  bool recorded;
};

class LayerLists : public CheckerTest, public ::testing::WithParamInterface<LayerListCase> {};

// The flag follows the mask; the record also needs the layer's name listed.
TEST_P(LayerLists, FlagFollowsTheMaskRecordNeedsTheListedName) {
  const LayerListCase& c = GetParam();
  NpcChecker& checker = Checker<NpcChecker>(c.list);
  // The mask covers the obstacle's layer in each case, which is why the flag is expected true
  // throughout and the list alone decides the record.
  checker._npcOrPlayerLayer = (1 << test::kPlayerLayer) | (1 << test::kImitatorLayer) | test::kRockMask;
  // The obstacle carries an Imitator even when it sits on the rock layer, so a recorded object has
  // an NPC to find.
  Object& npc = Obstacle<Imitator>("npc", {0, 0, -1}, c.obstacleLayer);
  S().Frames(1);
  EXPECT_TRUE(checker.isNpcInFront);
  // With {"Player"} listed, an obstacle on the imitator layer raises the flag but leaves both
  // handles null. With an empty list the fallback is "Rock", so the same obstacle is recorded once
  // it is on the rock layer.
  EXPECT_EQ(checker.collidedNpcFwd.Get(), c.recorded ? &npc : nullptr);
  EXPECT_EQ(checker._npcEntityFwd.Get(), c.recorded ? npc.GetComponent<BaseNpc>() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerLists,
    ::testing::Values(LayerListCase{"ListedLayer", {"Imitator", "Player"}, test::kImitatorLayer, true},
                      LayerListCase{"UnlistedLayer", {"Player"}, test::kImitatorLayer, false},
                      LayerListCase{"EmptyListFallsBackToRock", {}, test::kImitatorLayer, false},
                      LayerListCase{"EmptyListRecordsRockLayer", {}, test::kRockLayer, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckerTest, EmptyListBecomesTheDefaultRockList) {
  NpcChecker& checker = Checker<NpcChecker>();
  S().Frames(1);
  // The fallback is written into the public list itself, so whoever reads it after the first frame
  // sees "Rock" and not an empty list.
  EXPECT_EQ(checker.obstacleLayersList, std::vector<std::string>{"Rock"});
}

TEST_F(CheckerTest, MatchLayersReadsTheCheckersOwnMask) {
  RockChecker& checker = Checker<RockChecker>();
  checker._rockLayer = test::kRockMask;
  // Both objects stand far from the checker and no frame is run: MatchLayers answers from the
  // object's layer and the mask, not from what was sensed.
  Object& onRock = Obstacle("a", {5, 0, 5}, test::kRockLayer);
  Object& onTile = Obstacle("b", {7, 0, 7}, test::kTileLayer);
  EXPECT_TRUE(checker.MatchLayers(&onRock));
  EXPECT_FALSE(checker.MatchLayers(&onTile));
  EXPECT_FALSE(checker.MatchLayers(nullptr));
}

TEST_F(CheckerTest, PrintAllNpcSurroundingEntityLogsFrontBackLeftRight) {
  NpcChecker& checker = Checker<NpcChecker>({"Imitator"});
  checker._npcOrPlayerLayer = 1 << test::kImitatorLayer;
  Obstacle<Imitator>("Ahead", {0, 0, -1}, test::kImitatorLayer);
  Obstacle<Imitator>("OnTheLeft", {-1, 0, 0}, test::kImitatorLayer);
  S().Frames(1);
  // Capture starts after the frame, so that the exact comparison below sees the printed lines and
  // nothing logged while sensing.
  ScopedLogCapture log;
  checker.PrintAllNpcSurroundingEntity();
  // Four lines come out whatever was recorded, with "null" holding the place of an empty
  // direction: here back and right.
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Ahead", "null", "OnTheLeft", "null"}));
}

TEST_F(CheckerTest, UnusualCheckerRecordsTheTriggerOfEachDirection) {
  UnusualTriggerChecker& checker = Checker<UnusualTriggerChecker>({"Trigger"});
  // The mask takes a bit, the objects below take the layer's index: layer 11 is bit 1 << 11.
  checker._unusualLayer = 1 << 11;
  Object& portal = Obstacle<CountingTrigger>("portal", {0, 0, 1}, 11);
  Obstacle("plain", {1, 0, 0}, 11);
  S().Frames(1);
  EXPECT_TRUE(checker.isUnusualInBack);
  EXPECT_EQ(checker.unusualActionBack.Get(), portal.GetComponent<CountingTrigger>());
  EXPECT_TRUE(checker.isUnusualOnRight);
  EXPECT_FALSE(checker.unusualActionRight);  // recorded object without a trigger component
  EXPECT_TRUE(checker.collidedUnusualRight);
  EXPECT_FALSE(checker.isUnusualInFront);
}

// ---- the push question ----

class PushQuestion : public CheckerTest {
 protected:
  // Replaces the base SetUp, as Rows builds the level itself. The rock in column 2 stands at x =
  // 1, right of the checker, with a free tile at x = 2.
  void SetUp() override {
    Rows({".T..", "TTRT", ".T.."});
  }
  void Rows(std::vector<std::string> rows) {
    Level(std::move(rows));
    checker = &Checker<RockChecker>();
    checker->_rockLayer = test::kRockMask;
    checker->_tileMask = test::kTileMask;
    rock = &S().Get<RockEntity>("rock_2_1");
    // The push question relies on the rock recorded for an axis, so one sensing frame has to pass
    // after the masks are set.
    S().Frames(1);
  }
  RockChecker* checker = nullptr;
  RockEntity* rock = nullptr;
};

TEST_F(PushQuestion, FreeTileBeyondAnswersYesAndTheRockSlides) {
  EXPECT_TRUE(checker->CheckIfRockCanBeMoved({1.f, 0.f, 0.f}, MoveAxes::RIGHT));
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(rock->GetTransform().Position().x, 2.f);
}

TEST_F(PushQuestion, StillSlidingRockAnswersNoAndIsNotPushedAgain) {
  // One more tile on the right leaves room up to x = 3. A second push that was wrongly accepted
  // would therefore show in the final position.
  Rows({".T...", "TTRTT", ".T..."});
  ASSERT_TRUE(checker->CheckIfRockCanBeMoved({1.f, 0.f, 0.f}, MoveAxes::RIGHT));
  // One frame into the slide the rock is between tiles, which is the state the second question is
  // about.
  S().Frames(1);
  EXPECT_FALSE(checker->CheckIfRockCanBeMoved({1.f, 0.f, 0.f}, MoveAxes::RIGHT));
  S().Wait(1.5f);
  // It ends one tile on, at 2, so the refused question did not move it either.
  EXPECT_FLOAT_EQ(rock->GetTransform().Position().x, 2.f);
}

struct AxisCase {
  const char* name;
  MoveAxes axis;
};

class PushQuestionAxes : public PushQuestion, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(PushQuestionAxes, NoRockRecordedForTheAxisAnswersNo) {
  EXPECT_FALSE(checker->CheckIfRockCanBeMoved({0.f, 0.f, 0.f}, GetParam().axis));
  // A wrongly started push needs time to show; the accepted push above is finished after the same
  // second.
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(rock->GetTransform().Position().x, 1.f);
}

// RIGHT is left out because it is the one axis with a rock, answered with yes in the test above.
INSTANTIATE_TEST_SUITE_P(Cases, PushQuestionAxes,
                         ::testing::Values(AxisCase{"None", MoveAxes::NONE}, AxisCase{"Forward", MoveAxes::FORWARD},
                                           AxisCase{"Backward", MoveAxes::BACKWARD},
                                           AxisCase{"Left", MoveAxes::LEFT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushQuestion, AxisOutsideTheEnumerationIsAnArgumentError) {
  try {
    checker->CheckIfRockCanBeMoved({1.f, 0.f, 0.f}, static_cast<MoveAxes>(7));
    // Reached when nothing was thrown. An exception of another type passes the handler below and
    // fails the test in the framework.
    FAIL() << "expected an error";
  } catch (const std::out_of_range& e) {
    // The message has to name the argument, so an out_of_range from some unrelated container
    // lookup does not pass for it.
    EXPECT_NE(std::string(e.what()).find("currentMoveAxis"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tf
