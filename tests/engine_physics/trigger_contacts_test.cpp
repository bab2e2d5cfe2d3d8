/*
 * Checks the Enter, Stay and Exit events that overlapping colliders get when at least one of them
 * is a trigger. Most tests build a small world, change it between steps, and compare the recorded
 * log with a story such as "E2 S3 X4", where each letter is an event and each number the frame it
 * came in. The tables cover walking through tiles, and zones that move, change or switch off. The
 * last test replaces hand-written stories with a random scene and compares the reported pairs with
 * a check of every pair after each step.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "engine/core/log.h"
#include "physics_scene.h"

namespace tf {
namespace {

using test::AddBox;
using test::ContactRecorder;
using test::Story;

// The layer table is shared by the whole process, so it is reset on both sides of each test; a
// pair switched off by one test would otherwise silence contacts in the next.
class ContactsTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::ResetToDefaults(); }
  void TearDown() override { Layers::ResetToDefaults(); }
};

// ---- a small box walked across a row of three tile triggers ----

struct WalkScene {
  World world;
  std::vector<std::string> log;
  // These point at components that live in the world, so an entry is no longer usable once its
  // object has been destroyed.
  std::array<BoxCollider*, 3> tiles{};
  BoxCollider* walker = nullptr;
};

struct WalkCase {
  const char* name;
  bool tilesAreTriggers;
  bool walkerIsTrigger;
  // Runs before the walker is placed and the world stepped, so a change made for frame 7 already
  // shows in the contacts of frame 7.
  std::function<void(WalkScene&, int frame)> beforeFrame;  // runs before each frame
  // An empty string means that no event at all was heard.
  std::array<const char*, 3> tileStories;                  // what each tile heard from the walker
  std::array<const char*, 3> walkerStories;                // what the walker heard from each tile
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// Stands in for "no change", because calling an empty std::function would throw.
void Nothing(WalkScene&, int) {}

// The tiles sit at x = 0, 1, 2 (size 1); the walker (size 0.2) is at x = -1.05 + 0.3 * frame,
// so it is over tile 0 in frames 2-5, tile 1 in frames 5-8 and tile 2 in frames 9-12.
const WalkCase kWalkCases[] = {
    {"PlainWalk", true, false, Nothing,
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"}},
    {"WalkerIsATriggerToo", true, true, Nothing,
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"}},
    {"OnlyTheWalkerIsATrigger", false, true, Nothing,
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"}},
    {"SolidsAloneReportNothing", false, false, Nothing, {"", "", ""}, {"", "", ""}},
    {"TileSwitchedOffWhileInside", true, false,
     [](WalkScene& s, int f) {
       // In frame 7 the walker is at x = 1.05, right over tile 1. Switching a collider off drops
       // its contacts without an Exit, so both stories stop at S6.
       if (f == 7) s.tiles[1]->SetEnabled(false);
     },
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"}},
    {"TileSwitchedBackOnWhileInside", true, false,
     [](WalkScene& s, int f) {
       if (f == 7) s.tiles[1]->SetEnabled(false);
       // In frame 8 the walker is at x = 1.35 and still over the tile. The old contact was
       // forgotten when the tile went off, so this one begins with a new Enter instead of a Stay.
       if (f == 8) s.tiles[1]->SetEnabled(true);
     },
     {"E2 S3 S4 S5 X6", "E5 S6 E8 X9", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6 E8 X9", "E9 S10 S11 S12 X13"}},
    {"TileDeactivatedWhileInside", true, false,
     [](WalkScene& s, int f) {
       // Deactivating the object counts like switching the collider off: the contact ends with no
       // Exit on either side.
       if (f == 7) s.tiles[1]->GetObject().SetActive(false);
     },
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"}},
    {"TileDestroyedWhileInside", true, false,
     [](WalkScene& s, int f) {
       // The pointer in s.tiles[1] is not used after this; the stories are looked up by name in
       // the log, which outlasts the tile object.
       if (f == 7) s.world.Destroy(s.tiles[1]->GetObject());
     },
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"},
     {"E2 S3 S4 S5 X6", "E5 S6", "E9 S10 S11 S12 X13"}},
    {"WalkerSwitchedOffWhileInside", true, false,
     [](WalkScene& s, int f) {
       // The walker stays off for the rest of the walk, so tile 2, which it would reach in frame
       // 9, hears nothing. Tile 0 had its Exit in frame 6, before the switch.
       if (f == 7) s.walker->SetEnabled(false);
     },
     {"E2 S3 S4 S5 X6", "E5 S6", ""},
     {"E2 S3 S4 S5 X6", "E5 S6", ""}},
    {"LayersStopInteractingWhileInside", true, false,
     [](WalkScene&, int f) {
       // Both colliders are still enabled here, so unlike a switched-off one this contact closes
       // with an Exit. The layers stay apart afterwards, which is why tile 2 has an empty story.
       if (f == 7) Layers::SetCollides(10, 14, false);
     },
     {"E2 S3 S4 S5 X6", "E5 S6 X7", ""},
     {"E2 S3 S4 S5 X6", "E5 S6 X7", ""}},
    {"ShrinkingTileLetsTheWalkerOut", true, false,
     [](WalkScene& s, int f) {
       // The walker at x = 0.15 covers 0.05 to 0.25, while the shrunken tile reaches only 0.00005
       // from its centre. A change of scale alone must therefore end the contact, giving X4 where
       // the plain walk has S4.
       if (f == 4) s.tiles[0]->GetTransform().SetLocalScale(Vec3{0.0001f});
     },
     {"E2 S3 X4", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"},
     {"E2 S3 X4", "E5 S6 S7 S8 X9", "E9 S10 S11 S12 X13"}},
};

// The fixture adds the case parameter to the layer reset of ContactsTest.
class WalkAcrossTiles : public ContactsTest, public ::testing::WithParamInterface<WalkCase> {};

// Sizes 1 and 0.2 overlap while the centres are less than 0.6 apart. Frame 5 puts the walker at x
// = 0.45, which is 0.45 from tile 0 and 0.55 from tile 1, so one frame holds a Stay for the first
// and an Enter for the second. Each pass steps the world once, which keeps the loop counter equal
// to the frame numbers in the log.
TEST_P(WalkAcrossTiles, EnterStayExitSequence) {
  const WalkCase& c = GetParam();
  WalkScene s;
  for (int i = 0; i < 3; ++i) {
    s.tiles[i] = &AddBox(s.world, {"t" + std::to_string(i), {float(i), 0, 0}, {1, 1, 1}, c.tilesAreTriggers, 10});
    s.tiles[i]->GetObject().AddComponent<ContactRecorder>(s.log);
  }
  // The start at x = -5 is not seen by any contact pass, since the loop places the walker before
  // the first step.
  s.walker = &AddBox(s.world, {"walker", {-5, 0, 0}, Vec3{0.2f}, c.walkerIsTrigger, 14});
  s.walker->GetObject().AddComponent<ContactRecorder>(s.log);
  for (int frame = 1; frame <= 14; ++frame) {
    c.beforeFrame(s, frame);
    s.walker->GetTransform().SetPosition({-1.05f + 0.3f * frame, 0, 0});
    s.world.Step();
  }
  for (int i = 0; i < 3; ++i) {
    const std::string tile = "t" + std::to_string(i);
    EXPECT_EQ(Story(s.log, tile, "walker"), c.tileStories[i]) << tile;
    EXPECT_EQ(Story(s.log, "walker", tile), c.walkerStories[i]) << tile;
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, WalkAcrossTiles, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tile that switches its own collider off in a hook: the contact ends there, and the
// walker hears nothing more from it.
class SwitchOffOnStay : public Component {
 public:
  void OnTriggerStay(Collider&) override { GetObject().GetComponent<BoxCollider>()->SetEnabled(false); }
};

TEST_F(ContactsTest, HookThatSwitchesItsColliderOffEndsTheContactAtOnce) {
  World world;
  std::vector<std::string> log;
  BoxCollider& tile = AddBox(world, {"tile", {0, 0, 0}, {1, 1, 1}, true, 10});
  // Has to be added before the recorder: hooks of one object run in the order of its components,
  // and a recorder in front would still log the Stay of frame 2.
  tile.GetObject().AddComponent<SwitchOffOnStay>();
  tile.GetObject().AddComponent<ContactRecorder>(log);
  AddBox(world, {"walker", {0, 0, 0}, Vec3{0.2f}}).GetObject().AddComponent<ContactRecorder>(log);
  // Frame 1 brings the Enter, frame 2 the Stay that switches the tile off, and the last two frames
  // show that nothing follows.
  for (int i = 0; i < 4; ++i) world.Step();
  EXPECT_EQ(Story(log, "walker", "tile"), "E1");
  EXPECT_EQ(Story(log, "tile", "walker"), "E1");  // the switch ran before the recorder's turn
  EXPECT_FALSE(tile.Enabled());
}

// ---- a trigger that moves away by other means ----

struct MoveScene {
  World world;
  std::vector<std::string> log;
  Object* carrier = nullptr;
  Object* holder = nullptr;
  BoxCollider* zone = nullptr;
  BoxCollider* visitor = nullptr;
};

// Moves its object far away in Update, as a tween would (after the frame's contacts).
class Mover : public Component {
 public:
  void Update() override {
    if (armed) GetTransform().SetPosition({30, 0, 0});
    // Moves once only; if it stayed armed it would put the object back at x = 30 on every frame.
    armed = false;
  }
  bool armed = false;
};

// One scene change before the second step and one before the third; the first step always runs on
// the untouched scene and gives E1.
struct MoveCase {
  const char* name;
  std::function<void(MoveScene&)> beforeFrame2;
  std::function<void(MoveScene&)> beforeFrame3;
  const char* story;  // what the visitor heard from the zone over three frames
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

void Keep(MoveScene&) {}

// The zone starts as a cube from -1 to 1 around the origin and the visitor covers 0.35 to 0.85 in
// x. Changes to the parent have to reach the zone too: turning the carrier by 180 degrees about z
// swings the zone from one unit above it to one below, to y = -2 and clear of the visitor.
// Resizing to 0.5 leaves the zone ending at x = 0.25, short of 0.35. Reparenting without keeping
// the world placement puts it at (20, 1, 0).
const MoveCase kMoveCases[] = {
    {"StaysPut", Keep, Keep, "E1 S2 S3"},
    {"MovedOut", [](MoveScene& s) { s.zone->GetTransform().SetPosition({10, 0, 0}); }, Keep, "E1 X2"},
    {"MovedOutAndBack",
     [](MoveScene& s) { s.zone->GetTransform().SetPosition({10, 0, 0}); },
     [](MoveScene& s) { s.zone->GetTransform().SetPosition({0, 0, 0}); }, "E1 X2 E3"},
    {"MovedOutAndBackBetweenFrames",
     [](MoveScene& s) {
       // Contacts are judged only during a step, so a trip out and back between two steps leaves
       // no trace and the contact simply goes on with S2.
       s.zone->GetTransform().SetPosition({10, 0, 0});
       s.zone->GetTransform().SetPosition({0, 0, 0});
     },
     Keep, "E1 S2 S3"},
    {"MovedInUpdateLikeATween", [](MoveScene& s) { s.zone->GetObject().GetComponent<Mover>()->armed = true; }, Keep,
     "E1 S2 X3"},
    {"ParentMovedAway", [](MoveScene& s) { s.carrier->GetTransform().SetPosition({0, 10, 0}); }, Keep, "E1 X2"},
    {"ParentShrunk", [](MoveScene& s) { s.carrier->GetTransform().SetLocalScale(Vec3{0.01f}); }, Keep, "E1 X2"},
    {"ParentTurnedAway", [](MoveScene& s) { s.carrier->GetTransform().SetEulerAngles({0, 0, 180}); }, Keep, "E1 X2"},
    {"ReparentedWithLocalPlacement", [](MoveScene& s) { s.zone->GetObject().SetParent(s.holder, false); }, Keep,
     "E1 X2"},
    {"ReparentedKeepingWorldPlacement", [](MoveScene& s) { s.zone->GetObject().SetParent(s.holder, true); },
     [](MoveScene& s) { s.holder->GetTransform().SetPosition({50, 0, 0}); }, "E1 S2 X3"},
    {"ReparentedUnderInactiveParent",
     [](MoveScene& s) {
       // The zone keeps its place in the world but becomes inactive through its new parent, so the
       // contact ends silently, as when a collider is switched off.
       s.holder->SetActive(false);
       s.zone->GetObject().SetParent(s.holder, true);
     },
     Keep, "E1"},
    {"ZoneResizedBySetter", [](MoveScene& s) { s.zone->SetSize(Vec3{0.5f}); }, Keep, "E1 X2"},
    {"ZoneCentreShifted", [](MoveScene& s) { s.zone->SetCenter({0, 5, 0}); }, Keep, "E1 X2"},
    {"ZoneStopsBeingATrigger", [](MoveScene& s) { s.zone->SetIsTrigger(false); },
     [](MoveScene& s) { s.zone->SetIsTrigger(true); }, "E1 X2 E3"},
    {"VisitorDeactivatedAndBack", [](MoveScene& s) { s.visitor->GetObject().SetActive(false); },
     [](MoveScene& s) { s.visitor->GetObject().SetActive(true); }, "E1 E3"},
};

class MovingTrigger : public ContactsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovingTrigger, ReportsTheRightEnterAndExit) {
  const MoveCase& c = GetParam();
  MoveScene s;
  s.carrier = &s.world.CreateObject("carrier");
  s.carrier->GetTransform().SetPosition({0, 0, 0});
  s.holder = &s.world.CreateObject("holder");
  s.holder->GetTransform().SetPosition({20, 0, 0});
  // The zone sits one unit up from its carrier, which stands one unit below the visitor.
  s.carrier->GetTransform().SetPosition({0, -1, 0});
  // The position is relative to the carrier at y = -1, so the zone's centre lands on the world
  // origin.
  s.zone = &AddBox(s.world, {"zone", {0, 1, 0}, {2, 2, 2}, true, 11, s.carrier});
  s.zone->GetObject().AddComponent<Mover>();
  s.visitor = &AddBox(s.world, {"visitor", {0.6f, 0, 0}, Vec3{0.5f}});
  // Only the visitor records, so each story is the visitor's view of the zone.
  s.visitor->GetObject().AddComponent<ContactRecorder>(s.log);
  s.world.Step();
  c.beforeFrame2(s);
  s.world.Step();
  c.beforeFrame3(s);
  s.world.Step();
  EXPECT_EQ(Story(s.log, "visitor", "zone"), c.story);
}

INSTANTIATE_TEST_SUITE_P(Physics, MovingTrigger, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which pairs interact ----

TEST_F(ContactsTest, OnlyPairsWithATriggerOnInteractingLayersOfTwoObjectsReport) {
  struct Case {
    bool aTrigger, bTrigger, sameObject, layersInteract;
    bool reports;
  };
  const Case cases[] = {
      {true, false, false, true, true},   {false, true, false, true, true},   {true, true, false, true, true},
      {false, false, false, true, false}, {true, false, false, false, false}, {true, true, true, true, false},
  };
  for (const Case& c : cases) {
    // Undoes the layer switch of an earlier case, which would otherwise carry over because the
    // table outlives each World.
    Layers::ResetToDefaults();
    if (!c.layersInteract) Layers::SetCollides(3, 4, false);
    World world;
    std::vector<std::string> log;
    BoxCollider& a = AddBox(world, {"a", {0, 0, 0}, {1, 1, 1}, c.aTrigger, 3});
    a.GetObject().AddComponent<ContactRecorder>(log);
    // In the shared case the second collider goes onto the object of the first, and that object
    // keeps its one recorder.
    Object& bObject = c.sameObject ? a.GetObject() : world.CreateObject("b");
    bObject.SetLayer(c.sameObject ? 3 : 4);
    bObject.AddComponent<BoxCollider>().SetIsTrigger(c.bTrigger);
    if (!c.sameObject) bObject.AddComponent<ContactRecorder>(log);
    world.Step();
    // The four flags print as digits on failure, for example 1001 for a trigger and a solid on
    // interacting layers of two objects.
    EXPECT_EQ(!log.empty(), c.reports) << c.aTrigger << c.bTrigger << c.sameObject << c.layersInteract;
  }
}

// Every component of both objects hears the contact; switched-off components do not.
TEST_F(ContactsTest, EveryEnabledComponentOfBothObjectsHearsIt) {
  World world;
  std::vector<std::string> first, second, off, other;
  BoxCollider& zone = AddBox(world, {"zone", {0, 0, 0}, {1, 1, 1}, true});
  zone.GetObject().AddComponent<ContactRecorder>(first);
  zone.GetObject().AddComponent<ContactRecorder>(second);
  // Switched off before the first step, so it must miss even the Enter.
  zone.GetObject().AddComponent<ContactRecorder>(off).SetEnabled(false);
  AddBox(world, {"body", {0.2f, 0, 0}}).GetObject().AddComponent<ContactRecorder>(other);
  world.Step();
  EXPECT_EQ(first, (std::vector<std::string>{"1 zone Enter body"}));
  EXPECT_EQ(second, first);
  EXPECT_TRUE(off.empty());
  EXPECT_EQ(other, (std::vector<std::string>{"1 body Enter zone"}));
}

class Thrower : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(ContactsTest, AHookThatThrowsIsLoggedAndOthersStillHear) {
  CaptureSink* capture = nullptr;
  auto sink = std::make_shared<CaptureSink>();
  capture = sink.get();
  // The log is global, so the sink has to be removed again below. The local shared pointer keeps
  // it alive after that, and capture can still be read.
  Log::AddSink(sink);
  World world;
  std::vector<std::string> log;
  BoxCollider& zone = AddBox(world, {"zone", {0, 0, 0}, {1, 1, 1}, true});
  // Sits in front of the recorder, so its exception comes first; the recorder behind it and the
  // one on the other object must still be called.
  zone.GetObject().AddComponent<Thrower>();
  zone.GetObject().AddComponent<ContactRecorder>(log);
  AddBox(world, {"body", {0.2f, 0, 0}}).GetObject().AddComponent<ContactRecorder>(log);
  world.Step();
  Log::RemoveSink(sink);
  EXPECT_EQ(log, (std::vector<std::string>{"1 zone Enter body", "1 body Enter zone"}));
  EXPECT_TRUE(capture->Contains("zone: OnTriggerEnter: boom"));
}

// ---- the contact pass against a brute-force check of every pair ----

class PairTracker : public Component {
 public:
  PairTracker(int id, std::set<std::pair<int, int>>& inside, std::set<std::pair<int, int>>& heard,
              std::vector<std::string>& faults)
      : _id(id), _inside(inside), _heard(heard), _faults(faults) {}
  void OnTriggerEnter(Collider& other) override {
    if (!_inside.insert(Key(other)).second) Fault("enter twice", other);
    _heard.insert(Key(other));
  }
  void OnTriggerStay(Collider& other) override {
    if (!_inside.count(Key(other))) Fault("stay without enter", other);
    // A pair already in the heard set has had an Enter or a Stay in this frame, and a second event
    // would be a duplicate.
    if (!_heard.insert(Key(other)).second) Fault("two events in a frame", other);
  }
  void OnTriggerExit(Collider& other) override {
    if (!_inside.erase(Key(other))) Fault("exit without enter", other);
  }
  int id() const { return _id; }

 private:
  // Needs a PairTracker on the other object as well; the pointer is used without a check.
  std::pair<int, int> Key(Collider& other) { return {_id, other.GetObject().GetComponent<PairTracker>()->id()}; }
  void Fault(const char* what, Collider& other) { _faults.push_back(std::string(what) + " " + other.GetObject().Name()); }
  int _id;
  std::set<std::pair<int, int>>& _inside;
  std::set<std::pair<int, int>>& _heard;
  std::vector<std::string>& _faults;
};

// A pile of solid boxes in one place: each one meets the triggers there, never one another.
TEST_F(ContactsTest, APileOfSolidBoxesMeetsTheTriggersAmongIt) {
  World world;
  std::vector<std::string> log;
  const int n = 300;
  for (int i = 0; i < n; ++i) AddBox(world, {"rock" + std::to_string(i), {0.1f, 0.1f, 0.1f}, Vec3{0.5f}});
  for (const char* name : {"floor", "water"}) {
    AddBox(world, {name, Vec3{0.f}, Vec3{1.f}, true}).GetObject().AddComponent<ContactRecorder>(log);
  }
  world.Step();
  for (const char* name : {"floor", "water"}) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(Story(log, name, "rock" + std::to_string(i)), "E1") << name << " " << i;
  }
  EXPECT_EQ(Story(log, "floor", "water"), "E1");
  // Each trigger hears 300 rocks and the other trigger, 602 lines in all, so an exact count also
  // rules out duplicate events.
  EXPECT_EQ(log.size(), size_t(2 * n + 2));
}

TEST_F(ContactsTest, MatchesBruteForceWhileBoxesMoveTurnScaleAndSwitch) {
  World world;
  // The fixed seed repeats the same moves on each run with a given standard library, so a failing
  // frame can be reached again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-6.f, 6.f), unit(0.f, 1.f);
  std::set<std::pair<int, int>> inside, heard;
  std::vector<std::string> faults;
  std::vector<BoxCollider*> boxes;
  const int n = 60;
  for (int i = 0; i < n; ++i) {
    // Every second box is a trigger and the layers cycle through 0, 1 and 2. With layers 1 and 2
    // kept apart below, boxes 4 and 8 must not meet although both are triggers.
    BoxCollider& b = AddBox(world, {"b" + std::to_string(i), {place(rng), place(rng) * 0.3f, place(rng)},
                                    {0.3f + 2.f * unit(rng), 0.3f + unit(rng), 0.3f + 2.f * unit(rng)}, i % 2 == 0,
                                    i % 3});
    b.GetObject().AddComponent<PairTracker>(i, inside, heard, faults);
    boxes.push_back(&b);
  }
  boxes[5]->SetSize({30, 0.5f, 30});  // a big floor volume, tested outside the grid
  Layers::SetCollides(1, 2, false);
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < n; ++i) {
      Transform& t = boxes[i]->GetTransform();
      // One draw picks at most one change per box: about 30% shift a little, 5% turn, 3% rescale,
      // 2% switch on or off, 2% flip the trigger flag, and the other 58% stay still and should get
      // a Stay for each lasting contact.
      const float r = unit(rng);
      if (r < 0.3f) t.SetPosition(t.Position() + Vec3{unit(rng) - 0.5f, 0.2f * (unit(rng) - 0.5f), unit(rng) - 0.5f});
      else if (r < 0.35f) t.SetEulerAngles({0, 360.f * unit(rng), 20.f * unit(rng)});
      else if (r < 0.38f) t.SetLocalScale(Vec3{0.2f + 1.5f * unit(rng)});
      else if (r < 0.40f) {
        // As no Exit comes for a collider that goes off, its pairs are removed by hand in both
        // directions. Left in, they would differ from the expected set and turn a later Enter into
        // an "enter twice" fault.
        const bool on = !boxes[i]->Enabled();
        boxes[i]->SetEnabled(on);
        // Switching off ends its contacts silently.
        if (!on) std::erase_if(inside, [i](const auto& p) { return p.first == i || p.second == i; });
      } else if (r < 0.42f) {
        // Needs no such repair: when a pair is left with two solids the pass reports an Exit, and
        // the trackers remove it themselves.
        boxes[i]->SetIsTrigger(!boxes[i]->isTrigger);  // a trigger no more, or one from now on
      }
    }
    heard.clear();
    world.Step();
    // Built after the step from the boxes' current state, which is what the pass saw, since none
    // of the components here moves anything. Both orders of a pair are visited, to match the keys
    // of the trackers.
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const BoxCollider& a = *boxes[i];
        const BoxCollider& b = *boxes[j];
        if (i == j || !a.Enabled() || !b.Enabled() || (!a.isTrigger && !b.isTrigger)) continue;
        if (!Layers::Collides(a.GetObject().Layer(), b.GetObject().Layer())) continue;
        if (Overlap(a.WorldBox(), b.WorldBox())) expected.insert({i, j});
      }
    }
    // Stops at the first wrong frame, because the inside set carries over and one mistake would
    // spoil the frames after it.
    ASSERT_EQ(inside, expected) << "frame " << frame;
    // Comparing the sets alone would miss a contact that lasts but gets no Stay, so each pair
    // inside must also have been heard in this frame.
    for (const auto& pair : inside) ASSERT_TRUE(heard.count(pair)) << "no event for a pair inside, frame " << frame;
    // The message is built only on failure, when there is at least one fault for front() to
    // return.
    ASSERT_TRUE(faults.empty()) << faults.front();
  }
}

}  // namespace
}  // namespace tf
