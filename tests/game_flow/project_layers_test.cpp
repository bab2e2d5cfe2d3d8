// The game's layer numbers and names live in one header; the check the game registers holds
// content/project.json to them, in `tilefall check` and when a program loads the project.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/content_check.h"
#include "engine/data/project.h"
#include "engine/physics/layers.h"
#include "game/common/project_layers.h"
#include "tests/support/shipped_project.h"
#include "tests/support/temp_content.h"

namespace tf {
namespace {

using Json = nlohmann::json;

// Reads the file from the source tree on every call, so each case edits its own copy. If the file
// can't be opened the text stays empty and the parse throws, which fails the test instead of
// checking an empty project.
Json ShippedProjectJson() {
  std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/content/project.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The project with one layer renamed wherever the file names it.
Json Renamed(const Json& project, const std::string& from, const std::string& to) {
  // Replacing in the dumped text reaches keys and values at any depth. The quotes are part of the
  // search, so renaming "Tile" would leave "LockedTile" alone.
  std::string text = project.dump();
  const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
  // The search resumes after the inserted name, so replaced text is never scanned again and the
  // loop ends even if both names are equal.
  for (size_t at = text.find(quotedFrom); at != std::string::npos; at = text.find(quotedFrom, at + quotedTo.size())) {
    text.replace(at, quotedFrom.size(), quotedTo);
  }
  return Json::parse(text);
}

// The line is compared whole with a reported error, not as a fragment, so a change to the check's
// wording must be repeated here.
struct ProjectCase {
  const char* name;
  std::function<void(Json&)> edit;
  const char* line;  // "" for a project the game accepts
};

// The layer table outlives a test, so the shipped one is put back after each case, including one
// whose expectations failed.
class GameProjectCheck : public ::testing::TestWithParam<ProjectCase> {
 protected:
  void TearDown() override { test::ApplyShippedProject(); }
};

// Runs each edited project through both routes, first the content check and then the load, and
// expects the same line from each.
TEST_P(GameProjectCheck, HoldsTheProjectFileToTheGamesLayersAndTags) {
  Json project = ShippedProjectJson();
  GetParam().edit(project);
  test::TempContent content("project");
  content.Write("project.json", project.dump(2));
  const std::string expected = GetParam().line;

  ContentErrors checked;
  CheckContent(checked);
  const auto lines = checked.Lines();
  const bool reported = std::find(lines.begin(), lines.end(), expected) != lines.end();
  // A search from position 0 is a prefix test. The accepted case fails only on lines about
  // project.json; complaints about other content don't count.
  const bool aboutProject = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("project.json", 0) == 0; });
  if (expected.empty()) {
    EXPECT_FALSE(aboutProject) << ::testing::PrintToString(lines);
  } else {
    EXPECT_TRUE(reported) << "expected: " << expected << "\ngot: " << ::testing::PrintToString(lines);
  }

  // A program loading the project refuses the same file and keeps the table in force.
  test::ApplyShippedProject();
  // A mark set by hand after the shipped table is applied. If a refused load replaced the table,
  // the name would no longer lead to 30.
  Layers::SetName(30, "Marker");
  ContentErrors loaded;
  EXPECT_EQ(LoadProjectFromContent(loaded), expected.empty()) << ::testing::PrintToString(loaded.Lines());
  if (!expected.empty()) {
    const auto refused = loaded.Lines();
    EXPECT_NE(std::find(refused.begin(), refused.end(), expected), refused.end()) << ::testing::PrintToString(refused);
    EXPECT_EQ(Layers::NameToLayer("Marker"), 30) << "nothing of the refused file was applied";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameProjectCheck,
    ::testing::Values(
        ProjectCase{"Shipped", [](Json&) {}, ""},
        ProjectCase{"TileMoved",
                    [](Json& p) {
                      // The name still exists, only under another number, so a check by name alone
                      // would miss this.
                      p["layers"].erase("10");
                      p["layers"]["20"] = "Tile";
                    },
                    "project.json: project: layers.10: the game needs layer 10 named \"Tile\" (it is unnamed)"},
        ProjectCase{"LockedTileRenamed", [](Json& p) { p = Renamed(p, "LockedTile", "Locked"); },
                    "project.json: project: layers.16: the game needs layer 16 named \"LockedTile\" (it is named \"Locked\")"},
        ProjectCase{"PlayerAndImitatorSwapped",
                    [](Json& p) {
                      // Both names and both numbers remain and only their pairing is wrong. The
                      // test looks for the line on layer 14 among all those reported, so a further
                      // one on 17 does no harm.
                      p["layers"]["14"] = "Imitator";
                      p["layers"]["17"] = "Player";
                    },
                    "project.json: project: layers.14: the game needs layer 14 named \"Player\" (it is named \"Imitator\")"},
        ProjectCase{"NoRockLayer",
                    [](Json& p) {
                      p["layers"].erase("8");
                      // Pairs that mention Rock go too, so that the collision list doesn't name a
                      // layer the file no longer has.
                      Json kept = Json::array();
                      for (const auto& pair : p["ignoreCollisions"]) {
                        if (pair[0] != "Rock" && pair[1] != "Rock") kept.push_back(pair);
                      }
                      p["ignoreCollisions"] = kept;
                    },
                    "project.json: project: layers: the game needs a layer named \"Rock\""},
        ProjectCase{"NoGroundCheckerTag",
                    [](Json& p) {
                      Json tags = Json::array();
                      for (const auto& t : p["tags"]) {
                        if (t != "GroundChecker") tags.push_back(t);
                      }
                      p["tags"] = tags;
                    },
                    "project.json: project: tags: the game needs the tag \"GroundChecker\""},
        ProjectCase{"TapTargetsElsewhere", [](Json& p) { p["tapTargetLayers"] = {"Switch"}; },
                    "project.json: project: tapTargetLayers: should list \"TapReactable\", the layer the game's own code "
                    "uses there"},
        ProjectCase{"NoGroundLayers", [](Json& p) { p.erase("groundLayers"); },
                    "project.json: project: groundLayers: should list \"Tile\", the layer the game's own code uses there"}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers the game's code uses are the ones the shipped file gives the names.
TEST(ProjectLayerNumbers, MatchTheShippedNames) {
  test::ApplyShippedProject();
  EXPECT_EQ(Layers::NameToLayer(ProjectLayers::kTileLayerName), ProjectLayers::kTileLayer);
  EXPECT_EQ(Layers::NameToLayer(ProjectLayers::kLockedTileLayerName), ProjectLayers::kLockedTileLayer);
  // Bits 14 and 17 give 0x4000 + 0x20000 = 0x24000, the literal checked below.
  EXPECT_EQ(Layers::GetMask({ProjectLayers::kPlayerLayerName, ProjectLayers::kImitatorLayerName}),
            static_cast<uint32_t>(ProjectLayers::kPlayerImitatorMask));
  EXPECT_EQ(ProjectLayers::kPlayerImitatorMask, 0x24000);
}

}  // namespace
}  // namespace tf
