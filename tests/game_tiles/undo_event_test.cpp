// Game events, undo listeners and undo points: answering order, listeners that come and go
// while an event is answered, and the undo-point log lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/undo/game_event.h"
#include "game/undo/game_event_listener.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_event_listener.h"

namespace tf {
namespace {

// An undo base that only records when it is asked to undo and whether points allowed it.
class RecordingUndo : public UndoBase {
 public:
  // Records the check's answer at the moment of the undo, so an entry is true only if a point was
  // still left then. An undo without points still adds an entry, false.
  void UndoLastAction() override { undone.push_back(CheckIsUndoPossible()); }
  // A missing store counts as no points.
  bool CheckIsUndoPossible() override { return undoMoveData && undoMoveData->UndoPoints > 0; }
  void RegisterToUndoManager() override {}
  std::vector<bool> undone;
};

// Shared setup for the event tests: each listener adds its name to `answered` when it responds, so
// the vector shows both who answered and in what order.
class GameEventTest : public ::testing::Test {
 public:
  // Built as a level builds it: fields set before the component wakes.
  GameEventListener& AddListener(const std::string& name) {
    // Waking is held back until gameEvent is set. A listener that wakes without an event stays off
    // the event's list, and no raise would reach it.
    world.SuspendAwake();
    Object& o = world.CreateObject(name);
    auto& l = o.AddComponent<GameEventListener>();
    l.gameEvent = event;
    // The name is captured by value because the response runs long after the caller's string may
    // be gone.
    l.response.AddListener([this, name] { answered.push_back(name); });
    world.ResumeAwake();
    return l;
  }
  std::vector<std::string> RaiseAndTake() {
    // Cleared first, so that each returned list holds the answers of one raise only.
    answered.clear();
    event->Raise();
    return answered;
  }

  World world;
  std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>();
  std::vector<std::string> answered;
};

struct OrderCase {
  const char* name;
  // Arranges the listeners A, B, C (registered in that order) before the raise.
  std::function<void(GameEventTest&, GameEventListener& a, GameEventListener& b, GameEventListener& c)> arrange;
  std::vector<std::string> firstRaise;
  std::vector<std::string> secondRaise;
};

// Built on GameEventTest so that the arrange callbacks can reach the world and the event as well
// as the three listeners.
class GameEventOrder : public GameEventTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GameEventOrder, ListenersAnswerFromLastToFirst) {
  GameEventListener& a = AddListener("A");
  GameEventListener& b = AddListener("B");
  GameEventListener& c = AddListener("C");
  GetParam().arrange(*this, a, b, c);
  EXPECT_EQ(RaiseAndTake(), GetParam().firstRaise);
  // The second raise shows the settled list. It differs from the first when a listener switched
  // itself off while answering, because that listener still answered the first time.
  EXPECT_EQ(RaiseAndTake(), GetParam().secondRaise);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameEventOrder,
    ::testing::Values(
        OrderCase{"Plain", [](auto&, auto&, auto&, auto&) {}, {"C", "B", "A"}, {"C", "B", "A"}},
        OrderCase{"ReEnabledMovesToTheEnd",
                  [](auto&, auto& a, auto&, auto&) {
                    // Switching off takes A out of A, B, C, and switching on appends it, giving B,
                    // C, A. Answered from the back, that is A, C, B.
                    a.SetEnabled(false);
                    a.SetEnabled(true);
                  },
                  {"A", "C", "B"},
                  {"A", "C", "B"}},
        OrderCase{"DisabledDoesNotAnswer", [](auto&, auto&, auto& b, auto&) { b.SetEnabled(false); }, {"C", "A"},
                  {"C", "A"}},
        OrderCase{"SwitchesItselfOffWhileAnswering",
                  [](auto&, auto&, auto& b, auto&) {
                    // Added after the recording response, so B still notes its own name before it
                    // leaves. A must then answer in the same raise, neither skipped nor called
                    // twice.
                    b.response.AddListener([&b] { b.SetEnabled(false); });
                  },
                  {"C", "B", "A"},
                  {"C", "A"}},
        OrderCase{"LastSwitchesItselfOffWhileAnswering",
                  [](auto&, auto&, auto&, auto& c) {
                    // Here the list shrinks at its very end while the raise stands on that entry.
                    // B and A must still follow.
                    c.response.AddListener([&c] { c.SetEnabled(false); });
                  },
                  {"C", "B", "A"},
                  {"B", "A"}},
        OrderCase{"SwitchesAnEarlierOneOffWhileAnswering",
                  [](auto&, auto& a, auto&, auto& c) {
                    // C answers first and removes A before its turn comes, so A is missing from
                    // the first raise already.
                    c.response.AddListener([&a] { a.SetEnabled(false); });
                  },
                  {"C", "B"},
                  {"C", "B"}},
        OrderCase{"TwoLeaveAndOneComesBack",
                  [](auto&, auto& a, auto& b, auto&) {
                    // With A and B gone only C is left. A then returns behind it, giving C, A,
                    // which is answered as A, C.
                    a.SetEnabled(false);
                    b.SetEnabled(false);
                    a.SetEnabled(true);
                  },
                  {"A", "C"},
                  {"A", "C"}},
        OrderCase{"DestroyedListenerLeavesTheList",
                  [](GameEventTest& t, auto&, auto& b, auto&) {
                    t.world.Destroy(b.GetObject());
                    // Flushed by hand because no world step runs between the destruction and the
                    // raise.
                    t.world.FlushDestroyed();
                  },
                  {"C", "A"},
                  {"C", "A"}},
        OrderCase{"RegisteredTwiceAnswersTwice",
                  [](GameEventTest& t, auto& a, auto&, auto&) { t.event->RegisterListener(&a); },
                  {"A", "C", "B", "A"},
                  {"A", "C", "B", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameEventTest, ListenerWithoutEventNeitherRegistersNorFails) {
  Object& o = world.CreateObject("loose");
  auto& l = o.AddComponent<GameEventListener>();
  // Takes the listener through both switching paths while its gameEvent is null.
  l.SetEnabled(false);
  l.SetEnabled(true);
  event->Raise();
  EXPECT_TRUE(event->Listeners().empty());
}

struct PointsCase {
  int32_t start;
  int32_t after;
  const char* line;
};

class SubtractUndoPointsCase : public ::testing::TestWithParam<PointsCase> {};

TEST_P(SubtractUndoPointsCase, SpendsOnePointWhileAnyIsLeft) {
  World world;
  ScopedLogCapture log;
  auto data = std::make_shared<UndoMoveData>();
  data->UndoPoints = GetParam().start;
  // Needs no suspended waking: SubtractUndoPoints is called directly, without an event, and the
  // store only has to be set before that call.
  auto& l = world.CreateObject("undo").AddComponent<UndoEventListener>();
  l.undoMoveData = data;
  l.SubtractUndoPoints();
  EXPECT_EQ(data->UndoPoints, GetParam().after);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{GetParam().line});
}

// The logged number is the count after spending, so 3 logs 2. At zero or below nothing is spent:
// -2 stays -2 and gets the refusal line.
INSTANTIATE_TEST_SUITE_P(Cases, SubtractUndoPointsCase,
                         ::testing::Values(PointsCase{3, 2, "Player has 2 undo points left."},
                                           PointsCase{1, 0, "Player has 0 undo points left."},
                                           PointsCase{0, 0, "Player has 0 undo points left. Can't use undo"},
                                           PointsCase{-2, -2, "Player has -2 undo points left. Can't use undo"}));

TEST(UndoMoveDataOps, AddAndSubtractHaveNoBounds) {
  UndoMoveData data;
  data.AddUndoPoints(2);
  EXPECT_TRUE(data.HasUndoPointsMoreThanZero());
  // Takes 5 from 2 and lands on -3. The store itself does not stop at zero; the check for
  // remaining points is made by the listener's SubtractUndoPoints.
  data.SubtractUndoPoints(5);
  EXPECT_EQ(data.UndoPoints, -3);
  EXPECT_FALSE(data.HasUndoPointsMoreThanZero());
}

TEST(UndoMoveDataOps, SumsSaturateAtTheIntegerLimits) {
  UndoMoveData data;
  data.UndoPoints = INT32_MAX - 1;
  data.AddUndoPoints(5);
  EXPECT_EQ(data.UndoPoints, INT32_MAX);
  // INT32_MIN has no positive counterpart in 32 bits, so negating it and adding would overflow.
  // The true result lies above the maximum and is held there.
  data.SubtractUndoPoints(INT32_MIN);
  EXPECT_EQ(data.UndoPoints, INT32_MAX);
  data.UndoPoints = INT32_MIN + 1;
  data.SubtractUndoPoints(3);
  EXPECT_EQ(data.UndoPoints, INT32_MIN);
  data.AddUndoPoints(INT32_MIN);
  EXPECT_EQ(data.UndoPoints, INT32_MIN);
  // The limits are no trap: INT32_MIN + INT32_MAX fits and gives exactly -1.
  data.AddUndoPoints(INT32_MAX);
  EXPECT_EQ(data.UndoPoints, -1);
}

// An undo listener built the way a level builds it: the event and the store set before it
// wakes, and a configured response that spends a point ahead of the undo itself.
class UndoListenerTest : public ::testing::Test {
 protected:
  UndoEventListener& Build(Object& o, bool spendFirst) {
    world.SuspendAwake();
    auto& l = o.AddComponent<UndoEventListener>();
    l.gameEvent = event;
    l.undoMoveData = data;
    if (spendFirst) {
      // Binds the operation by name through the type information, with the object as target and
      // the type naming the component on it. It must be bound before Start appends the undo
      // action, as responses run in the order they were added.
      const TypeInfo* type = UndoEventListener::StaticType();
      BoundCall call;
      call.target.Reset(&o);
      call.type = type;
      call.operation = type->FindOperation("SubtractUndoPoints");
      call.text = "UndoEventListener.SubtractUndoPoints";
      l.response.Bind(std::move(call));
    }
    world.ResumeAwake();
    return l;
  }

  World world;
  std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>();
  std::shared_ptr<UndoMoveData> data = std::make_shared<UndoMoveData>();
};

TEST_F(UndoListenerTest, UndoRunsAfterTheConfiguredResponsesSoPointsAreSpentFirst) {
  ScopedLogCapture log;
  Object& o = world.CreateObject("rock");
  auto& undo = o.AddComponent<RecordingUndo>();
  undo.undoMoveData = data;
  Build(o, true);
  world.Step();  // Start appends the undo base's action
  // Two points, three raises: 2 becomes 1 and the undo sees 1, so true; 1 becomes 0 and it sees 0,
  // so false; the third finds nothing to spend, so false again.
  data->UndoPoints = 2;
  event->Raise();
  event->Raise();
  event->Raise();
  EXPECT_EQ(undo.undone, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Player has 1 undo points left.", "Player has 0 undo points left.",
                                                    "Player has 0 undo points left. Can't use undo"}));
}

TEST_F(UndoListenerTest, WithoutUndoBaseOnlyConfiguredResponsesRun) {
  ScopedLogCapture log;
  Object& o = world.CreateObject("plain");
  Build(o, true);
  // Lets Start run on an object that has no undo base to append, leaving the bound call as the
  // only response.
  world.Step();
  data->UndoPoints = 1;
  event->Raise();
  EXPECT_EQ(data->UndoPoints, 0);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Player has 0 undo points left."});
}

TEST_F(UndoListenerTest, SwitchedOffListenerNoLongerUndoes) {
  Object& o = world.CreateObject("tile");
  auto& undo = o.AddComponent<RecordingUndo>();
  undo.undoMoveData = data;
  UndoEventListener& l = Build(o, false);
  world.Step();
  data->UndoPoints = 5;
  // Switched off after Start has appended the undo action, so the action is in place but the event
  // no longer reaches it. RecordingUndo would add an entry even for a refused undo, so an empty
  // list proves that it never ran.
  l.SetEnabled(false);
  event->Raise();
  EXPECT_TRUE(undo.undone.empty());
}

}  // namespace
}  // namespace tf
