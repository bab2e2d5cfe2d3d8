// A scene with prefabs, overrides, nested children, references, bound callbacks and a shared
// asset, loaded through the scene manager and driven by real frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/state_dump.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

// Get looks an object up anew on each call, so a ref such as "#rock1/Body" stays usable after a
// second load has replaced the scene's objects.
class ShowcaseScene : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so a scene that did not load
    // shows its content errors and not a run of failed lookups.
    ASSERT_TRUE(scenes.LoadFileNow("scenes/Showcase.json")) << ::testing::PrintToString(scenes.LastErrors().Lines());
  }
  Object& Get(std::string_view ref) {
    Object* o = world.GetModule<SceneIds>().Find(ref);
    EXPECT_NE(o, nullptr) << ref;
    return *o;
  }
  Probe& ProbeOf(std::string_view ref) { return *Get(ref).GetComponent<Probe>(); }

  World world;
  // Bound from world, so it must stay declared after it: members are initialised in the order of
  // their declarations.
  SceneManager& scenes = world.GetModule<SceneManager>();
};

TEST_F(ShowcaseScene, PrefabInstancesTakeTheirOverrides) {
  Probe& a = ProbeOf("#rock1");
  Probe& b = ProbeOf("#rock2");
  EXPECT_EQ(Get("#rock1").Name(), "Crate A");
  EXPECT_EQ(Get("#rock2").Name(), "Crate");  // the prefab's own name
  EXPECT_EQ(Get("#rock1").Tag(), "Rock");
  EXPECT_EQ(Get("#rock1").Layer(), 8);
  // Rock1 overrides the count with 5 while rock2 stays at 0, so an override applies to its own
  // instance and does not leak into the prefab.
  EXPECT_EQ(a.count, 5);
  EXPECT_EQ(b.count, 0);
  EXPECT_EQ(a.label, "crate");  // not overridden: kept from the prefab
  EXPECT_EQ(a.mode, Mode::RUNNING);

  EXPECT_EQ(Get("#rock1/Body").GetTransform().LocalScale(), Vec3(2.f));
  EXPECT_EQ(Get("#rock2/Body").GetTransform().LocalScale(), Vec3(1.f));
  EXPECT_FALSE(Get("#rock1/Body/Mesh").ActiveSelf());
  EXPECT_TRUE(Get("#rock2/Body/Mesh").ActiveSelf());
  EXPECT_EQ(Get("#rock1/Body/Mesh").GetComponent<Probe>()->label, "mesh override");
  EXPECT_EQ(Get("#rock2/Body/Mesh").GetComponent<Probe>()->label, "mesh");
  const Vec3 body = Get("#rock1/Body").GetTransform().Position();
  EXPECT_NEAR(body.x, 2.f, 1e-5f);
  EXPECT_NEAR(body.y, 0.5f, 1e-5f);  // the scale override is the body's own, so its place stays
  EXPECT_NEAR(body.z, -1.f, 1e-5f);
}

TEST_F(ShowcaseScene, ReferencesInsideAPrefabReachTheirOwnInstance) {
  // A reference written inside the prefab has to be resolved per instance; bound once for the
  // prefab, both crates would point at the same Body.
  EXPECT_EQ(ProbeOf("#rock1").target.Get(), &Get("#rock1/Body"));
  EXPECT_EQ(ProbeOf("#rock2").target.Get(), &Get("#rock2/Body"));
  EXPECT_EQ(Get("#rock1/Body/Mesh").GetComponent<Probe>()->target.Get(), &Get("#rock1/Body"));
  // Nested prefabs: each crate of the pile has its own body, and "#lower" is the pile's own.
  EXPECT_EQ(ProbeOf("#pile/Crate").target.Get(), Get("#pile").FindChild("Crate/Body"));
  const auto& children = Get("#pile").Children();
  // Fatal, because the lines below index both children.
  ASSERT_EQ(children.size(), 2u);
  // The field holds a component and not an object, so the expected value is the Probe on the first
  // crate.
  EXPECT_EQ(children[1]->GetComponent<Probe>()->other.Get(), children[0]->GetComponent<Probe>());
  EXPECT_NE(children[0]->FindChild("Body"), children[1]->FindChild("Body"));
}

TEST_F(ShowcaseScene, SceneReferencesAndNestedChildren) {
  Probe& button = ProbeOf("#button");
  EXPECT_EQ(Get("#button").Layer(), 5);
  EXPECT_EQ(button.target.Get(), &Get("#rock1/Body"));
  EXPECT_EQ(button.other.Get(), &ProbeOf("#rock2"));
  EXPECT_EQ(Get("#icon").Parent(), &Get("#button/Label"));
  // IdOf returns the path without the leading "#" that refs are written with.
  EXPECT_EQ(world.GetModule<SceneIds>().IdOf(&Get("#button/Label")), "button/Label");
}

TEST_F(ShowcaseScene, TheAssetIsOneSharedObject) {
  auto shared = world.GetModule<AssetLibrary>().Find("Shared");
  ASSERT_NE(shared, nullptr);
  // The three probes are compared with the library's own entry, so a copy made for one holder
  // would show up here.
  EXPECT_EQ(ProbeOf("#gm").data, shared);
  EXPECT_EQ(ProbeOf("#rock1").data, shared);
  EXPECT_EQ(ProbeOf("#rock2").data, shared);
  EXPECT_EQ(ProbeOf("#gm").data->points, 3);
  EXPECT_EQ(ProbeOf("#gm").data->title, "shared");
}

TEST_F(ShowcaseScene, BoundCallsRunWithTheirArgumentsThenAppendedOnes) {
  Probe& button = ProbeOf("#button");
  // Added in code after the scene has bound its own calls, so it is expected last in the trace.
  button.onEvent.AddListener([] { Trace().push_back("appended"); });
  world.Step();
  // The step has already traced the wake and start calls; clearing leaves what Fire causes.
  Trace().clear();
  button.Fire();
  // ProbeBase::Note puts the object's name after the first word, so "AddCount 2" on the object
  // Game reads "AddCount Game 2". "Crate" is rock2, which kept the prefab's name.
  const std::vector<std::string> expected = {"AddCount Game 2", "SetLabel Crate A pressed", "SetTarget Game Crate",
                                             "SetSpeed Game 1.500000", "SetFlag Crate A true", "Ping Crate",
                                             "appended"};
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(ProbeOf("#gm").count, 2);
  EXPECT_EQ(ProbeOf("#gm").target.Get(), &Get("#rock2"));
  // The asset starts at 3 points, so the event also adds 10 to it, a change that leaves no line in
  // the trace.
  EXPECT_EQ(ProbeOf("#gm").data->points, 13);
}

TEST_F(ShowcaseScene, EveryObjectWakesBeforeAnyStarts) {
  world.Step();
  const auto& t = Trace();
  auto lastWake = std::find_if(t.rbegin(), t.rend(), [](const std::string& s) {
    return s.rfind("Awake", 0) == 0 || s.rfind("OnEnable", 0) == 0;
  });
  auto firstStart = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("Start", 0) == 0; });
  // Without a Start line firstStart would be end(), and the comparison below would pass whatever
  // the wakes did.
  ASSERT_NE(firstStart, t.end());
  // base() of a reverse iterator points one past its element. With Awake at 0, OnEnable at 1 and
  // Start at 2, both distances are 2 and the check holds; a wake at 3 would give 4 against 2 and
  // fail.
  EXPECT_LE(std::distance(t.begin(), lastWake.base()), std::distance(t.begin(), firstStart));
  // The mesh made inactive by the override neither wakes nor starts.
  const Probe& mesh = *Get("#rock1/Body/Mesh").GetComponent<Probe>();
  EXPECT_FALSE(mesh.Awoken());
  EXPECT_FALSE(mesh.Started());
  EXPECT_TRUE(Get("#rock2/Body/Mesh").GetComponent<Probe>()->Started());
}

TEST_F(ShowcaseScene, AnotherLoadKeepsTheSameAssetAndItsState) {
  ProbeOf("#gm").data->points = 42;
  // The load replaces the scene's objects but not the library's asset; read again from its file,
  // the asset would be back at 3 points.
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Showcase.json"));
  EXPECT_EQ(ProbeOf("#gm").data->points, 42);
}

// "target": "*" looks for the holder when the call runs: the first live, active object with a
// component of the call's type, as a registry that outlived its scene's own copy would be.
TEST_F(ContentTest, CallOnAnyHolderFindsTheFirstLiveOneEachTimeItRuns) {
  World world;
  SceneManager& scenes = world.GetModule<SceneManager>();
  const char* kScene = R"({"objects": [
    {"id": "old", "name": "Old", "components": [{"type": "Probe"}]},
    {"id": "new", "name": "New", "components": [{"type": "Probe"}]},
    {"id": "button", "name": "Button", "components": [
      {"type": "Probe", "onEvent": [{"target": "*", "call": "Probe.AddCount", "arg": 1}]}]}
  ]})";
  ASSERT_TRUE(scenes.LoadTextNow(kScene, "scenes/Any.json")) << ::testing::PrintToString(scenes.LastErrors().Lines());
  world.Step();
  Object& old = *world.Find("Old");
  Object& fresh = *world.Find("New");
  const Probe& button = *world.Find("Button")->GetComponent<Probe>();
  // Old comes first in the scene and takes this call, which brings it to 1. The second call goes
  // to New and the third to the button itself.
  button.Fire();
  old.SetActive(false);
  button.Fire();
  EXPECT_EQ(fresh.GetComponent<Probe>()->count, 1) << "an inactive holder is passed over";
  world.Destroy(fresh);
  // The step carries out the destroy, so the third search no longer meets New.
  world.Step();
  button.Fire();
  EXPECT_EQ(old.GetComponent<Probe>()->count, 1);
  EXPECT_EQ(button.count, 1) << "with the others gone, the button's own probe is the first holder";
  EXPECT_NE(WorldStateText(world).find(R"("target": "*")"), std::string::npos) << "the state shows the call as written";
}

}  // namespace
}  // namespace tf::test
