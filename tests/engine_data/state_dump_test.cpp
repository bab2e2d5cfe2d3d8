// The state document of a headless run: stable, rounded, naming objects by their content ids.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/data/state_dump.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

// Adds no set-up of its own: the tests build their own worlds, and most also supply their content
// from memory.
class StateDump : public ContentTest {};

TEST_F(StateDump, ATinySceneReadsAsWritten) {
  World world;
  MemoryContent source;
  source.Add("scenes/Tiny.json", R"({"objects": [
    {"id": "t", "name": "Thing", "tag": "Rock", "layer": "Tile",
     "transform": {"position": [0.1, -0.00001, 2], "rotation": [0, 90, 0], "scale": [1, 2, 1]},
     "components": [{"type": "Probe", "speed": 0.1, "target": "#t/Kid", "enabled": false,
                     "onEvent": [{"target": "#t", "call": "Probe.AddCount", "arg": 1}]}],
     "children": [{"name": "Kid", "active": false}]}]})");
  auto& scenes = world.GetModule<SceneManager>();
  scenes.SetContentSource(&source);
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Tiny.json"));
  world.Step();
  const StateJson state = WorldState(world);
  EXPECT_EQ(state["frame"], 1);
  // One frame at 60 per second is 0.016667 seconds, which rounds to 0.0167.
  EXPECT_EQ(state["time"], 0.0167);
  EXPECT_EQ(state["scene"], "Tiny");
  // Parents and children stand in one flat list, the parent first; the parent field holds the link
  // between them.
  ASSERT_EQ(state["objects"].size(), 2u);
  const StateJson& thing = state["objects"][0];
  EXPECT_EQ(thing["id"], "t");
  EXPECT_EQ(thing["name"], "Thing");
  EXPECT_EQ(thing["parent"], nullptr);
  EXPECT_EQ(thing["tag"], "Rock");
  // The scene gives the layer by name, and the state shows its number.
  EXPECT_EQ(thing["layer"], 10);
  EXPECT_EQ(thing["active"], true);
  EXPECT_EQ(thing["position"], StateJson::parse("[0.1, 0.0, 2.0]"));  // rounded, and no -0
  EXPECT_EQ(thing["rotation"], StateJson::parse("[0.0, 90.0, 0.0]"));
  EXPECT_EQ(thing["scale"], StateJson::parse("[1.0, 2.0, 1.0]"));
  const StateJson& probe = thing["components"][0];
  EXPECT_EQ(probe["type"], "Probe");
  EXPECT_EQ(probe["enabled"], false);
  EXPECT_EQ(probe["fields"]["speed"], 0.1);
  EXPECT_EQ(probe["fields"]["baseLabel"], "");  // the base's fields too
  // Written as "#t/Kid" in the scene; the state leaves out the "#".
  EXPECT_EQ(probe["fields"]["target"], "t/Kid");
  EXPECT_EQ(Json(probe["fields"]["onEvent"]), Json::parse(R"([{"target": "t", "call": "Probe.AddCount", "arg": 1}])"));
  const StateJson& kid = state["objects"][1];
  // Kid has no id in the scene, so it is named by its parent's id and its own name.
  EXPECT_EQ(kid["id"], "t/Kid");
  EXPECT_EQ(kid["parent"], "t");
  EXPECT_EQ(kid["active"], false);
  // Kid sets no scale of its own, so these numbers come from its parent.
  EXPECT_EQ(kid["scale"], StateJson::parse("[1.0, 2.0, 1.0]"));  // world scale
}

TEST_F(StateDump, TwoRunsOfTheSameScriptGiveTheSameText) {
  // Builds a new world for each run, so nothing in the world can carry over. The checks inside are
  // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  auto run = [] {
    World world;
    EXPECT_TRUE(world.GetModule<SceneManager>().LoadFileNow("scenes/Showcase.json"));
    std::string error;
    EXPECT_TRUE(ScriptRunner(world).Run("frames 3\ncall #button Probe.Fire\nwait 0.25\nload 2\nframes 2", "s", error)) << error;
    return WorldStateText(world);
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  // Equal texts alone would also come from two runs that failed alike; finding Board shows that
  // the script got past its load.
  EXPECT_NE(first.find("\"scene\": \"Board\""), std::string::npos);
}

// The shared assets a run has loaded are part of the state, by name, with their fields as they
// are at that moment; an asset that refers to another names it.
TEST_F(StateDump, LoadedAssetsAreListedByNameWithTheirFields) {
  World world;
  MemoryContent source;
  source.Add("scenes/Points.json", R"({"objects": [{"id": "p", "components": [{"type": "Probe", "data": "Shared"}]}]})");
  source.Add("assets/Shared.json", R"({ "type": "ProbeData", "points": 3, "title": "shared" })");
  source.Add("assets/Other.json", R"({ "type": "OtherData", "inner": "Shared" })");
  auto& scenes = world.GetModule<SceneManager>();
  scenes.SetContentSource(&source);
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Points.json"));
  // The source also offers Other, but the scene refers to Shared alone, so one asset is listed.
  EXPECT_EQ(Json(WorldState(world)["assets"]).size(), 1u) << "only what the run has loaded";
  ContentErrors errors;
  ASSERT_TRUE(world.GetModule<AssetLibrary>().Load("Other", source, errors));
  // Find returns a base type. The cast is valid because Shared is declared as ProbeData in the
  // content above.
  static_cast<ProbeData&>(*world.GetModule<AssetLibrary>().Find("Shared")).points = 5;
  // Other stands first although Shared was loaded earlier, so the list does not follow load order.
  // The 5 shows that fields are read from the live asset and not from its file.
  EXPECT_EQ(Json(WorldState(world)["assets"]), Json::parse(R"([
    {"name": "Other", "type": "OtherData", "fields": {"inner": "Shared", "next": null}},
    {"name": "Shared", "type": "ProbeData", "fields": {"points": 5, "title": "shared"}}
  ])"));
}

TEST(RoundFloats, FourDecimalsAndNoNegativeZero) {
  StateJson doc = StateJson::parse(R"({"a": [0.123456, -0.00004, 2.5e-5, 1.99999], "b": {"c": -1.23455}, "i": 3})");
  // Works in place and goes down into arrays and nested objects. 0.123456 becomes 0.1235, -0.00004
  // would round to -0 and is written 0.0, and the integer 3 stays an integer.
  RoundFloats(doc);
  EXPECT_EQ(doc.dump(), R"({"a":[0.1235,0.0,0.0,2.0],"b":{"c":-1.2346},"i":3})");
}

TEST_F(StateDump, ObjectsListIdAndNameFirst) {
  World world;
  MemoryContent source;
  source.Add("scenes/One.json", R"({"objects": [{"id": "o", "name": "One"}]})");
  auto& scenes = world.GetModule<SceneManager>();
  scenes.SetContentSource(&source);
  ASSERT_TRUE(scenes.LoadFileNow("scenes/One.json"));
  std::vector<std::string> keys;
  const StateJson state = WorldState(world);
  // StateJson keeps keys in the order they were added, so iterating shows the order a reader sees
  // in the text.
  for (const auto& [key, value] : state["objects"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "parent", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components"}));
}

}  // namespace
}  // namespace tf::test
