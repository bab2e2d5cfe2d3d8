// The project file: layer names, tags and the collision table reach physics, and the kill height
// reaches every world that loads a scene.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

class Project : public ContentTest {};

TEST_F(Project, AppliedSettingsReachPhysicsAndScenes) {
  ContentErrors errors;
  // Pairs may use names or numbers, and a layer may be paired with itself: [3, 3] stops Water from
  // hitting Water. Parsing only returns the settings; nothing takes effect until ApplyProject.
  auto settings = ParseProject(R"({"layers": {"0": "Default", "3": "Water", "10": "Tile"},
                                   "tags": ["Boat"], "ignoreCollisions": [["Water", "Tile"], [3, 3]], "killHeight": -7.5})",
                               "project.json", errors);
  ASSERT_TRUE(settings) << ::testing::PrintToString(errors.Lines());
  ApplyProject(*settings);
  EXPECT_EQ(Layers::NameToLayer("Water"), 3);
  // The suite's project has Rock on layer 8. An empty name here shows that applying a project
  // replaces the whole layer table and does not merge into it.
  EXPECT_EQ(Layers::LayerToName(8), "");  // not listed: unnamed now
  // The file lists the pair as Water, Tile (3, 10) and the query asks for 10, 3: the table works
  // in both directions.
  EXPECT_FALSE(Layers::Collides(10, 3));
  EXPECT_FALSE(Layers::Collides(3, 3));
  EXPECT_TRUE(Layers::Collides(10, 10));
  EXPECT_TRUE(CurrentProject().HasTag("Untagged"));  // the engine's own, always there
  EXPECT_TRUE(CurrentProject().HasTag("MainCamera"));
  EXPECT_TRUE(CurrentProject().HasTag("Boat"));
  EXPECT_FALSE(CurrentProject().HasTag("Rock"));

  World world;
  MemoryContent source;
  // The tag and the layer exist only in the project applied above, so this scene loads only if the
  // check reads the current project.
  source.Add("scenes/W.json", R"({"objects": [{"id": "w", "tag": "Boat", "layer": "Water"}]})");
  auto& scenes = world.GetModule<SceneManager>();
  scenes.SetContentSource(&source);
  ASSERT_TRUE(scenes.LoadFileNow("scenes/W.json"));
  // The world was created after ApplyProject but is asked only once a scene has loaded, which is
  // when the kill height must have arrived.
  EXPECT_FLOAT_EQ(world.GetModule<PhysicsWorld>().KillHeight(), -7.5f);
  EXPECT_EQ(world.Objects().front()->Layer(), 3);
  source.Add("scenes/R.json", R"({"objects": [{"id": "r", "tag": "Rock"}]})");
  EXPECT_FALSE(scenes.LoadFileNow("scenes/R.json"));  // "Rock" is no tag of this project
}

// Each listed layer sets the bit of its number: Buttons on 9 gives 512, Tile on 10 and Ice on 16
// give 1024 + 65536 = 66560. A project that leaves the lists out gets empty masks, not full ones.
TEST_F(Project, TapTargetAndGroundLayersAreReadByName) {
  ContentErrors errors;
  auto settings = ParseProject(R"({"layers": {"3": "Water", "9": "Buttons", "10": "Tile", "16": "Ice"},
                                   "tapTargetLayers": ["Buttons"], "groundLayers": ["Tile", "Ice"]})",
                               "project.json", errors);
  ASSERT_TRUE(settings) << ::testing::PrintToString(errors.Lines());
  EXPECT_EQ(settings->tapTargetMask, 1u << 9);
  EXPECT_EQ(settings->groundMask, (1u << 10) | (1u << 16));
  auto none = ParseProject(R"({"layers": {"10": "Tile"}})", "project.json", errors);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->tapTargetMask, 0u);
  EXPECT_EQ(none->groundMask, 0u);
}

struct BadProject {
  const char* name;
  const char* text;
  // The complete error line as printed: file, object, field, message. It is compared whole, so a
  // changed wording must be changed here too.
  const char* line;
};

class BadProjects : public Project, public ::testing::WithParamInterface<BadProject> {};

TEST_P(BadProjects, AreReportedAndChangeNothing) {
  ContentErrors errors;
  EXPECT_FALSE(ParseProject(GetParam().text, "project.json", errors));
  const auto lines = errors.Lines();
  // The line may stand anywhere in the list, so a case still passes when the same text causes
  // further errors.
  EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << ::testing::PrintToString(lines);
  // Rock is still layer 8, as in the suite's project: a refused text has not touched the layers in
  // force.
  EXPECT_EQ(Layers::NameToLayer("Rock"), 8);
}

// Edges worth keeping: 32 is one past the last layer number; a name used twice is blamed on the
// second layer, 2 and not 1; 1e300 is a valid JSON number but far beyond the largest float, about
// 3.4e38; the two layer lists take names only, so the number 10 is refused even though layer 10
// exists. The text that is not JSON breaks after its first line break, hence ":2" in the expected
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadProjects,
    ::testing::Values(
        BadProject{"LayerNumber", R"({"layers": {"32": "X"}})", "project.json: project: layers.32: layer numbers run from 0 to 31"},
        BadProject{"LayerTwice", R"({"layers": {"1": "X", "2": "X"}})", "project.json: project: layers.2: layer name 'X' is used twice"},
        BadProject{"LayerName", R"({"layers": {"1": 5}})", "project.json: project: layers.1: expected a layer name"},
        BadProject{"Tag", R"({"tags": ["A", ""]})", "project.json: project: tags: every tag is a non-empty string"},
        BadProject{"Pair", R"({"ignoreCollisions": [["Rock", "Lava"]]})",
                   "project.json: project: ignoreCollisions: entry [\"Rock\",\"Lava\"] is not a pair of known layers"},
        BadProject{"KillHeight", R"({"killHeight": "low"})", "project.json: project: killHeight: expected a number"},
        BadProject{"KillHeightHuge", R"({"killHeight": 1e300})", "project.json: project: killHeight: expected a number"},
        BadProject{"TapTargetUnknownLayer", R"({"layers": {"9": "Buttons"}, "tapTargetLayers": ["Buttons", "Lava"]})",
                   "project.json: project: tapTargetLayers: entry \"Lava\" is not a layer named in \"layers\""},
        BadProject{"GroundLayersByNumber", R"({"layers": {"10": "Tile"}, "groundLayers": [10]})",
                   "project.json: project: groundLayers: entry 10 is not a layer named in \"layers\""},
        BadProject{"GroundLayersNotAList", R"({"groundLayers": "Tile"})",
                   "project.json: project: groundLayers: expected a list of layer names"},
        BadProject{"UnknownKey", R"({"gravity": 3})", "project.json: project: gravity: unknown key"},
        BadProject{"NotJson", "{\n\"tags\": [,]}", "project.json:2: -: -: not valid JSON: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
