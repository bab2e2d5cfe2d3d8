/*
 * Checks when a World calls its components' hooks, mostly by having them append "id.Hook" strings
 * to one shared list and comparing its order. A test builds objects in its own World, runs frames
 * with Step and often empties the list first so that only later calls count. The tests cover
 * waking, starting and enabling, destruction that waits for the end of the frame, handles, lookups
 * and exceptions. The last one lets components rest and checks that a woken one keeps its place in
 * the update order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tf {
namespace {

// Global because all recording components write to it, whatever their type, which is what makes
// the order between them visible.
std::vector<std::string> gEvents;

// Overrides every hook these tests follow and notes each call under its id, so a handful of short
// ids tells components apart.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id = "r") : _id(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (spawnOnUpdate) {
      // Cleared before the child is made, so only one child ever comes. It is created while the
      // world is still running Updates, which the world's loop has to withstand.
      spawnOnUpdate = false;
      GetWorld().CreateObject("spawned").AddComponent<Recorder>("child");
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool spawnOnUpdate = false;

 private:
  void Note(const char* hook) { gEvents.push_back(_id + "." + hook); }
  std::string _id;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Drops whatever the test before left in the list, calls made after its last check included.
  void SetUp() override { gEvents.clear(); }
};

// Awake and OnEnable run within AddComponent, before any frame. Start waits for the first Step and
// is absent from the second.
TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
  World world;
  Object& o = world.CreateObject("a");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Step();
  world.Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

// The world schedules only the per-frame hooks a type overrides; one inherited from a base in
// between, or only one of the two, still runs, in creation order among the others.
class LateOnly : public Component {
 public:
  void LateUpdate() override { gEvents.push_back("late.LateUpdate"); }
};
// Overrides nothing itself, so a check of the type's own overrides alone would wrongly leave it
// out of the frame.
class InheritsRecorder : public Recorder {
 public:
  InheritsRecorder() : Recorder("inherited") {}
};
class NoFrameHooks : public Component {};

TEST_F(LifecycleTest, EveryOverriddenFrameHookRunsWhateverTheTypeOverridesItself) {
  World world;
  world.CreateObject("quiet").AddComponent<NoFrameHooks>();
  world.CreateObject("a").AddComponent<Recorder>("a");
  world.CreateObject("late").AddComponent<LateOnly>();
  world.CreateObject("b").AddComponent<InheritsRecorder>();
  world.Step();
  // Drops waking and the first frame with its Start calls, so the comparison sees a plain frame.
  gEvents.clear();
  world.Step();
  // All Updates come before the first LateUpdate, and "late" stands between the other two there,
  // as it was created between them.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Update", "inherited.Update", "a.LateUpdate", "late.LateUpdate",
                                               "inherited.LateUpdate"}));
}

// Over two frames the child gets just one Update: it sits out the frame that created it and starts
// in the next.
TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
  World world;
  world.CreateObject("a").AddComponent<Recorder>("a").spawnOnUpdate = true;
  world.Step();  // a starts and spawns
  world.Step();
  std::vector<std::string> child;
  for (auto& e : gEvents) {
    // True only if the text begins with "child.", since the search may match at position 0 alone.
    if (e.rfind("child.", 0) == 0) child.push_back(e);
  }
  EXPECT_EQ(child, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update",
                                             "child.LateUpdate"}));
}

// Each component gets Awake and OnEnable together before the next one has its turn, so a is
// already enabled when b wakes.
TEST_F(LifecycleTest, SuspendedAwakeWaitsForTheWholeBuild) {
  World world;
  world.SuspendAwake();
  Object& a = world.CreateObject("a");
  a.AddComponent<Recorder>("a");
  Object& b = world.CreateObject("b", &a);
  b.AddComponent<Recorder>("b");
  EXPECT_TRUE(gEvents.empty());
  world.ResumeAwake();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Being switched on and being active are separate: the child keeps its own switch on while the
// parent's holds it back, so it comes alive when only the parent changes.
TEST_F(LifecycleTest, InactiveParentDisablesChildrenAndDefersAwake) {
  World world;
  Object& parent = world.CreateObject("p");
  parent.SetActive(false);
  Object& child = world.CreateObject("c", &parent);
  child.AddComponent<Recorder>("c");
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  world.Step();
  EXPECT_TRUE(gEvents.empty());  // never awoken while inactive
  parent.SetActive(true);
  world.Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
  gEvents.clear();
  // No Step follows, so OnDisable has to run within SetActive itself.
  parent.SetActive(false);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  World world;
  auto& r = world.CreateObject("a").AddComponent<Recorder>("a");
  // By now the component has been woken and enabled, hence the OnDisable; only its Start is still
  // owed.
  r.SetEnabled(false);
  world.Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(gEvents.back(), "a.LateUpdate");
  // Entries 0 to 2 are Awake, OnEnable and OnDisable from before. Enabling again adds OnEnable at
  // 3 without a second Awake, and the delayed Start follows at 4.
  EXPECT_EQ(gEvents[3], "a.OnEnable");
  EXPECT_EQ(gEvents[4], "a.Start");
}

// Objects marked for destruction still get Update and LateUpdate in the running frame. Then both
// are disabled, parent first, before either is destroyed.
TEST_F(LifecycleTest, DestroyIsDeferredTakesChildrenAndEmptiesHandles) {
  World world;
  Object& parent = world.CreateObject("p");
  auto& pr = parent.AddComponent<Recorder>("p");
  Object& child = world.CreateObject("c", &parent);
  child.AddComponent<Recorder>("c");
  Handle<Object> hp(&parent), hc(&child);
  Handle<Recorder> hr(&pr);
  world.Step();
  gEvents.clear();

  world.Destroy(parent);
  // Destroy only marks, so the handles must still be filled here; the Step below empties them, the
  // child's too, though only the parent was named.
  EXPECT_TRUE(hp && hc && hr) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(world.Find("c"), nullptr);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                               "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  World world;
  Object& o = world.CreateObject("o");
  auto& r = o.AddComponent<Recorder>("r");
  Handle<Recorder> h(&r);
  // Destroying a component empties handles to it but leaves its object alive, as the last check
  // shows.
  world.Destroy(r);
  world.Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Handle<Object>(&o));
}

TEST_F(LifecycleTest, SlotReuseDoesNotRevive) {
  World world;
  Object& a = world.CreateObject("a");
  Handle<Object> ha(&a);
  world.Destroy(a);
  // Carries out the waiting destruction without running a frame, so the slot can be free before b
  // is created.
  world.FlushDestroyed();
  Object& b = world.CreateObject("b");  // likely takes the freed slot
  // Must hold even when b sits in the same slot, so a handle has to know more than the slot
  // number.
  EXPECT_FALSE(ha);
  EXPECT_TRUE(Handle<Object>(&b));
}

// Searches downwards reach grandchildren, and the search upwards starts at the object itself,
// which is why leaf finds its own component. FindChild takes a path with slashes.
TEST_F(LifecycleTest, LookupsByTypeTagNameChildrenAndParents) {
  World world;
  Object& root = world.CreateObject("root");
  root.SetTag("Player");
  Object& mid = world.CreateObject("mid", &root);
  Object& leaf = world.CreateObject("leaf", &mid);
  auto& r = leaf.AddComponent<Recorder>("leaf");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &r);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), &root);
  EXPECT_EQ(world.Find("leaf"), &leaf);
  EXPECT_EQ(root.FindChild("mid/leaf"), &leaf);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), &r);
  // Switching off mid hides leaf as well, although leaf's own switch stays on. The searches by
  // type find it again only when true asks for inactive ones too.
  mid.SetActive(false);
  EXPECT_EQ(world.Find("leaf"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), &r);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
}

// Throws in every Update, to show that one failing component cannot end the frame for the others.
class Thrower : public Component {
 public:
  void Update() override { throw std::out_of_range("currentMoveAxis"); }
};

TEST_F(LifecycleTest, ExceptionEscapingAHookIsLoggedAndTheFrameGoesOn) {
  ScopedLogCapture log;
  World world;
  world.CreateObject("bad").AddComponent<Thrower>();
  // Created after the throwing one, so its Update comes later in the same frame and proves that
  // the loop went on.
  world.CreateObject("good").AddComponent<Recorder>("good");
  world.Step();
  // The logged line names the object, the hook and the exception's text, in that order.
  EXPECT_TRUE(log->Contains("bad: Update: currentMoveAxis"));
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "good.Update"), gEvents.end());
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// Rests after every Update it gets; records them.
class Sleeper : public Component {
 public:
  explicit Sleeper(std::string id) : _id(std::move(id)) {}
  void Update() override {
    gEvents.push_back(_id);
    // Called from within its own Update, so the running call finishes and the rest holds from the
    // next frame on.
    GetWorld().RestUntilWoken(*this);
  }

 private:
  std::string _id;
};

// Ends the rest of its target in its Update when armed.
class Nudger : public Component {
 public:
  explicit Nudger(std::string id) : _id(std::move(id)) {}
  void Update() override {
    gEvents.push_back(_id);
    // The target is forgotten right after, so each arming wakes it once; otherwise it would be
    // woken in every frame.
    if (target) GetWorld().EndRest(*target);
    target = nullptr;
  }
  Component* target = nullptr;

 private:
  std::string _id;
};

// A resting component keeps its place in the order: woken before its turn it runs in that
// frame, woken after it in the next; a move of its object, or switching it off and on, wakes it.
TEST_F(LifecycleTest, ARestingComponentRunsOnceWokenInItsPlaceInTheOrder) {
  World world;
  auto& before = world.CreateObject("before").AddComponent<Nudger>("before");
  std::vector<Sleeper*> sleepers;
  for (int i = 0; i < 130; ++i) {  // over two words of the resting marks
    sleepers.push_back(&world.CreateObject("s").AddComponent<Sleeper>("s" + std::to_string(i)));
  }
  auto& after = world.CreateObject("after").AddComponent<Nudger>("after");
  Sleeper& s = *sleepers[100];
  // Returns a copy of the list holding one frame's calls only, so results do not build up between
  // frames.
  auto frame = [&] {
    gEvents.clear();
    world.Step();
    return gEvents;
  };
  using Events = std::vector<std::string>;
  // The 130 sleepers and the two nudgers, which never rest and so appear in every later frame
  // while they exist.
  EXPECT_EQ(frame().size(), 132u);  // everybody's first Update
  EXPECT_EQ(frame(), (Events{"before", "after"}));
  // "before" comes ahead of s100 in the order, so the woken sleeper still gets its turn in this
  // frame and then rests again.
  before.target = &s;
  EXPECT_EQ(frame(), (Events{"before", "s100", "after"}));
  // By the time "after" runs, the turn of s100 has passed: this frame shows nothing of it and the
  // next one does.
  after.target = &s;
  EXPECT_EQ(frame(), (Events{"before", "after"}));
  EXPECT_EQ(frame(), (Events{"before", "s100", "after"}));

  // Moving s100 wakes it without any EndRest, while s3, switched off below, stays silent until it
  // is switched on again.
  s.GetTransform().SetPosition({1.f, 0.f, 0.f});
  sleepers[3]->SetEnabled(false);
  EXPECT_EQ(frame(), (Events{"before", "s100", "after"}));
  sleepers[3]->SetEnabled(true);
  EXPECT_EQ(frame(), (Events{"before", "s3", "after"}));

  // Places close up after a destruction; the rest stays with each component.
  world.Destroy(before.GetObject());
  // With "before" and s0 gone, the later places shift by two: counted from zero, s64 goes from 65
  // to 63.
  world.Destroy(sleepers[0]->GetObject());
  EXPECT_EQ(frame(), (Events{"before", "after"}));  // gone at the frame's end
  after.target = sleepers[64];
  EXPECT_EQ(frame(), (Events{"after"}));
  // Only s64 runs, so the resting marks moved along with their owners; marks left behind would
  // have woken or silenced a neighbour.
  EXPECT_EQ(frame(), (Events{"s64", "after"}));
}

}  // namespace
}  // namespace tf
