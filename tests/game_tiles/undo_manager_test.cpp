// The undo manager: closing a step, which undo bases an undo still reaches, the content
// operations and the singleton rule. Real tiles and rocks are driven in the scenario tests.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "game/undo/game_event.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_event_listener.h"
#include "game/undo/undo_manager.h"

namespace tf {
namespace {

// An undo base that counts its undos and never refuses one, so a count that stays put means the
// event did not reach it. Unlike a base that ignores registration, it goes through the real
// manager.
class NamedUndo : public UndoBase {
  TF_COMPONENT(NamedUndo)

 public:
  void UndoLastAction() override { ++undoCount; }
  bool CheckIsUndoPossible() override { return true; }
  void RegisterToUndoManager() override {
    // The instance is null once the manager has been destroyed, and registering then does nothing.
    if (UndoManager* m = UndoManager::Instance()) m->RegisterActionForUndo(this);
  }
  int undoCount = 0;
};

// Registration lets the scene test below create this component from its type name in JSON.
TF_REGISTER_COMPONENT(NamedUndo) { type.Base<UndoBase>(); }

class UndoManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager exists before any undoable object, so it is the first one and remains the
    // instance when a test adds another.
    manager = &world.CreateObject("UndoManager").AddComponent<UndoManager>();
  }
  // An undoable object: its undo base of the given rank and its listener on the undo event.
  NamedUndo& AddUndoable(const std::string& name, int32_t rank, bool withListener = true) {
    // Rank and event must be in place before the components wake; a listener that wakes without
    // its event would not be on the event's list.
    world.SuspendAwake();
    Object& o = world.CreateObject(name);
    auto& base = o.AddComponent<NamedUndo>();
    base.hierarchy = rank;
    if (withListener) o.AddComponent<UndoEventListener>().gameEvent = undoEvent;
    world.ResumeAwake();
    return base;
  }
  std::vector<std::string> Names(std::span<const Handle<UndoBase>> entry) {
    std::vector<std::string> out;
    // A handle to a destroyed base tests false. It is shown as "<gone>", so a stale entry fails
    // the comparison instead of being dereferenced.
    for (const auto& b : entry) out.push_back(b ? b->GetObject().Name() : "<gone>");
    return out;
  }

  World world;
  UndoManager* manager = nullptr;
  std::shared_ptr<GameEvent> undoEvent = std::make_shared<GameEvent>();
};

struct StepCase {
  const char* name;
  std::vector<std::string> registrations;  // object names, in registration order
  std::vector<std::string> entry;          // the closed history entry
};

class StepOrder : public UndoManagerTest, public ::testing::WithParamInterface<StepCase> {};

// Tiles rank 1, rocks 5: a step's entry lists tiles first, each rank in registration order.
TEST_P(StepOrder, StepEntryIsOrderedByHierarchy) {
  // The rocks are created before the tiles, so an entry with tiles first cannot come from creation
  // order.
  NamedUndo* bases[] = {&AddUndoable("rock1", 5), &AddUndoable("rock2", 5), &AddUndoable("tile1", 1),
                        &AddUndoable("tile2", 1)};
  world.Step();
  for (const auto& name : GetParam().registrations) {
    for (NamedUndo* b : bases) {
      // Goes through the names one by one, so a name listed twice registers the same base twice.
      if (b->GetObject().Name() == name) b->RegisterToUndoManager();
    }
  }
  manager->HandleUndoBases();
  ASSERT_EQ(manager->undoBasesHistory.size(), 1u);
  EXPECT_EQ(Names(manager->undoBasesHistory.back()), GetParam().entry);
  EXPECT_TRUE(manager->linkedListOfUndoBases.empty());
}

// In the equal-rank case rock2, tile2, rock1, tile1 splits into tile2, tile1 and then rock2,
// rock1. The sort has to be stable, and repeated registrations are neither merged nor dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepOrder,
    ::testing::Values(StepCase{"Nothing", {}, {}}, StepCase{"RockThenTile", {"rock1", "tile1"}, {"tile1", "rock1"}},
                      StepCase{"TileThenRock", {"tile1", "rock1"}, {"tile1", "rock1"}},
                      StepCase{"EqualRanksKeepRegistrationOrder",
                               {"rock2", "tile2", "rock1", "tile1"},
                               {"tile2", "tile1", "rock2", "rock1"}},
                      // More registrations than the scene has undo bases: all are kept.
                      StepCase{"MoreThanTheSceneHolds",
                               {"rock1", "rock1", "tile1", "rock2", "tile2", "tile1"},
                               {"tile1", "tile2", "tile1", "rock1", "rock1", "rock2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoManagerTest, ClosedStepSwitchesListenersOffSoUndoNoLongerReachesThem) {
  NamedUndo& tile = AddUndoable("tile", 1);
  NamedUndo& rock = AddUndoable("rock", 5);
  world.Step();
  rock.RegisterToUndoManager();
  undoEvent->Raise();  // before the next step: still listening
  EXPECT_EQ(rock.undoCount, 1);
  // Closing the step switches off the listener of the registered rock only. The tile counts both
  // raises, the rock just the first.
  manager->HandleUndoBases();
  undoEvent->Raise();
  EXPECT_EQ(rock.undoCount, 1);
  EXPECT_EQ(tile.undoCount, 2);  // never registered, so still listening
  EXPECT_FALSE(rock.GetObject().GetComponent<UndoEventListener>()->Enabled());
}

TEST_F(UndoManagerTest, DestroyedUndoBasesAreLeftOutOfTheStep) {
  NamedUndo& tile = AddUndoable("tile", 1);
  NamedUndo& rock = AddUndoable("rock", 5);
  world.Step();
  rock.RegisterToUndoManager();
  tile.RegisterToUndoManager();
  world.Destroy(rock.GetObject());
  // The step completes the destruction, leaving the pending list with a handle to a base that is
  // gone.
  world.Step();
  // Taking the copy does not empty the pending list: HandleUndoBases still finds the tile
  // afterwards.
  EXPECT_EQ(Names(manager->CreateCopyOfMoves()), std::vector<std::string>{"tile"});
  manager->HandleUndoBases();
  EXPECT_EQ(Names(manager->undoBasesHistory.back()), std::vector<std::string>{"tile"});
}

TEST_F(UndoManagerTest, UndoBaseWithoutListenerIsSkippedWhenListenersSwitchOff) {
  NamedUndo& lonely = AddUndoable("lonely", 1, false);
  world.Step();
  lonely.RegisterToUndoManager();
  // The base has no UndoEventListener to switch off, yet it must still enter the history.
  manager->HandleUndoBases();
  EXPECT_EQ(Names(manager->undoBasesHistory.back()), std::vector<std::string>{"lonely"});
}

TEST_F(UndoManagerTest, EveryStepOfEveryActorAppendsAnEntry) {
  NamedUndo& rock = AddUndoable("rock", 5);
  world.Step();
  rock.RegisterToUndoManager();
  manager->HandleUndoBases();  // the player's step takes the registrations
  // The first call emptied the pending list, but an entry is appended regardless, so the history
  // grows by one per call.
  manager->HandleUndoBases();  // an imitator copying it appends an empty entry
  ASSERT_EQ(manager->undoBasesHistory.size(), 2u);
  EXPECT_EQ(Names(manager->undoBasesHistory[0]), std::vector<std::string>{"rock"});
  EXPECT_TRUE(manager->undoBasesHistory[1].empty());
}

TEST_F(UndoManagerTest, DisableNotNeededUndoBasesSwitchesOffAllButThePending) {
  std::vector<NamedUndo*> bases;
  for (int i = 0; i < 10; ++i) bases.push_back(&AddUndoable("u" + std::to_string(i), 1));
  world.Step();
  ASSERT_EQ(manager->allUndoBasesOnScene.size(), 10u);
  bases[3]->RegisterToUndoManager();
  bases[7]->RegisterToUndoManager();
  // Registered twice on purpose. The count of unneeded bases goes by distinct bases: 10 less the
  // two pending ones is 8, not 7.
  bases[7]->RegisterToUndoManager();
  // Capturing starts after the setup, so the exact comparison sees only the lines of this call.
  ScopedLogCapture log;
  manager->DisableNotNeededUndoBases();
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"all undos:  10", "not needed: 8"}));
  for (int i = 0; i < 10; ++i) {
    const bool pending = i == 3 || i == 7;
    EXPECT_EQ(bases[i]->Enabled(), pending) << i;
    EXPECT_EQ(bases[i]->GetObject().GetComponent<UndoEventListener>()->Enabled(), pending) << i;
  }
}

TEST_F(UndoManagerTest, EnableNeededUndosSwitchesPendingBasesOnAndTheirListenersOff) {
  NamedUndo& a = AddUndoable("a", 1);
  NamedUndo& b = AddUndoable("b", 5);
  world.Step();
  // Switched off beforehand, so that finding it on later proves the call did it. Registering works
  // on a disabled base too.
  a.SetEnabled(false);
  a.RegisterToUndoManager();
  manager->EnableNeededUndos();
  EXPECT_TRUE(a.Enabled());
  EXPECT_FALSE(a.GetObject().GetComponent<UndoEventListener>()->Enabled());
  // b was never registered, so its listener is left alone.
  EXPECT_TRUE(b.GetObject().GetComponent<UndoEventListener>()->Enabled());
}

TEST_F(UndoManagerTest, SecondManagerDestroysItsOwnObject) {
  Object& second = world.CreateObject("UndoManager (2)");
  UndoManager& copy = second.AddComponent<UndoManager>();
  (void)copy;
  // The step carries out the destruction, and the whole object goes, not just its component. The
  // reference `copy` must not be used after this.
  world.Step();
  EXPECT_EQ(UndoManager::Instance(), manager);
  EXPECT_EQ(world.Find("UndoManager (2)"), nullptr);
  EXPECT_TRUE(manager->GetObject().SurvivesSceneLoad());
}

TEST_F(UndoManagerTest, UndoBasesDoNotRegisterWithoutALiveManager) {
  NamedUndo& rock = AddUndoable("rock", 5);
  world.Step();
  world.Destroy(manager->GetObject());
  // Once the manager's destruction is complete, Instance gives null rather than a dangling
  // pointer.
  world.Step();
  EXPECT_EQ(UndoManager::Instance(), nullptr);
  rock.RegisterToUndoManager();  // nothing to register with, no error
}

// Two scenes, each with its own manager and undo bases; the first manager carries on.
TEST(UndoManagerScenes, SurvivingManagerRebuildsItsStateOnSceneLoad) {
  // Uses a world of its own instead of the fixture, because here the managers must come from the
  // scenes.
  World world;
  MemoryContent content;
  content.Add("assets/UndoEvent.json", R"({"type": "GameEvent"})");
  auto undoable = [](const std::string& id, int rank) {
    return "{\"id\": \"" + id + "\", \"components\": [{\"type\": \"NamedUndo\", \"hierarchy\": " +
           std::to_string(rank) + "}, {\"type\": \"UndoEventListener\", \"gameEvent\": \"UndoEvent\"}]}";
  };
  const std::string manager = R"({"id": "undo", "components": [{"type": "UndoManager"}]})";
  const std::string first = "{\"objects\": [" + manager + ", " + undoable("a", 1) + ", " + undoable("b", 5) + "]}";
  const std::string second = "{\"objects\": [" + manager + ", " + undoable("c", 1) + ", " + undoable("d", 5) +
                             ", " + undoable("e", 5) + "]}";
  auto& scenes = world.GetModule<SceneManager>();
  scenes.SetContentSource(&content);
  ASSERT_TRUE(scenes.LoadTextNow(first, "scenes/first.json"));
  world.Step();
  UndoManager* survivor = UndoManager::Instance();
  ASSERT_NE(survivor, nullptr);
  ASSERT_EQ(survivor->allUndoBasesOnScene.size(), 2u);
  survivor->allUndoBasesOnScene[1]->RegisterToUndoManager();
  survivor->HandleUndoBases();
  // Registered after the step was closed, so one history entry and one pending base both exist
  // before the second load. Without them the checks for empty lists would prove nothing.
  survivor->allUndoBasesOnScene[0]->RegisterToUndoManager();

  ASSERT_TRUE(scenes.LoadTextNow(second, "scenes/second.json"));
  // Gives the second scene's own manager the chance to destroy itself and the survivor the chance
  // to collect c, d and e.
  world.Step();
  EXPECT_EQ(UndoManager::Instance(), survivor);
  EXPECT_TRUE(survivor->undoBasesHistory.empty());
  EXPECT_TRUE(survivor->linkedListOfUndoBases.empty());
  std::vector<std::string> names;
  for (const auto& b : survivor->allUndoBasesOnScene) names.push_back(b ? b->GetObject().Name() : "<gone>");
  EXPECT_EQ(names, (std::vector<std::string>{"c", "d", "e"}));
  // The second scene brought a manager too, so a count of one shows that the newcomer was removed.
  EXPECT_EQ(world.FindObjectsOfType<UndoManager>().size(), 1u);
}

}  // namespace
}  // namespace tf
