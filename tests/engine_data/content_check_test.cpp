// Checking a whole content folder: one line per problem, each naming file, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/content_check.h"
#include "tests/engine_data/content_fixture.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty content folder of its own, filled with Write. CheckContent takes no
// path and works on the current content root.
class ContentCheck : public ContentTest {
 protected:
  void SetUp() override {
    // The base goes first: it saves the previous root and loads the suite's project settings, and
    // the temporary folder is set up on top of that.
    ContentTest::SetUp();
    folder.emplace("check");
  }
  void TearDown() override {
    // Reverse order of SetUp: the folder goes first, so the root that the base restores is the one
    // that stays.
    folder.reset();
    ContentTest::TearDown();
  }
  void Write(const std::string& path, const std::string& text) { folder->Write(path, text); }
  // Optional, so that its lifetime can be fitted between the base's SetUp and TearDown.
  std::optional<TempContent> folder;
};

TEST_F(ContentCheck, ReportsEveryBrokenFileOncePerProblem) {
  Write("project.json", R"({"layers": {"0": "Default", "8": "Rock"}, "tags": ["Untagged", "Rock"], "killHeight": -30})");
  Write("build.json", R"({"scenes": ["scenes/Good.json", "scenes/Gone.json"]})");
  Write("scenes/Good.json", R"({"objects": [{"id": "r", "prefab": "Crate", "tag": "Rock", "layer": "Rock"}]})");
  // Not listed in build.json, yet still checked: scenes are found by looking in the folder. The
  // misspelled field and the unknown layer each get a line.
  Write("scenes/Bad.json", R"({"objects": [{"id": "x", "layer": "Tile", "components": [{"type": "Probe", "cuont": 1}]}]})");
  // Places the broken prefab twice, so its one bad value gives three lines: for u, for v, and for
  // Broken when the prefab is checked by itself. All three name the prefab's file, where the
  // mistake has to be mended.
  Write("scenes/Uses.json", R"({"objects": [{"id": "u", "prefab": "Broken"}, {"id": "v", "prefab": "Broken"}]})");
  Write("scenes/notes.txt", "not content");
  Write("prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "Probe", "data": "Points"}]})");
  Write("prefabs/Broken.json", R"({"name": "Broken", "components": [{"type": "Probe", "mode": "FAST"}]})");
  Write("assets/Points.json", R"({"type": "ProbeData", "points": 2})");
  Write("assets/Bad.json", R"({"type": "ProbeData", "points": 1.5})");
  ContentErrors errors;
  CheckContent(errors);
  const std::vector<std::string> expected = {
      "build.json: build: scenes[1]: 'scenes/Gone.json': no such file",
      "scenes/Bad.json: x: Probe.cuont: unknown field of Probe",
      "scenes/Bad.json: x: layer: unknown layer \"Tile\" (layer names are listed in project.json; numbers run 0 to 31)",
      "prefabs/Broken.json: u: Probe.mode: 'FAST' is not one of IDLE, RUNNING, DONE",
      "prefabs/Broken.json: v: Probe.mode: 'FAST' is not one of IDLE, RUNNING, DONE",
      "prefabs/Broken.json: Broken: Probe.mode: 'FAST' is not one of IDLE, RUNNING, DONE",
      "assets/Bad.json: Bad: points: expected an integer",
  };
  // Compares the whole list, so the order of the lines counts and an extra line fails, for
  // instance one about notes.txt.
  EXPECT_EQ(errors.Lines(), expected);
}

// The shared legend is checked on its own, and the prefabs that take params with their examples.
TEST_F(ContentCheck, TheLegendAndPrefabsWithParamsAreChecked) {
  Write("build.json", R"({"scenes": ["scenes/Menu.json"]})");
  Write("scenes/Menu.json", R"({"objects": []})");
  // Two characters may anchor the same object: a scene uses one of them.
  Write("legend.json", R"({"legend": {"T": "Tile", "S": ["Tile", {"anchor": "#hero"}], "s": {"anchor": "#hero"},
                                      "X": {"prefab": "Tile", "tag": "Hero"}}})");
  Write("prefabs/Tile.json", R"({"name": "Tile", "components": [{"type": "Probe"}]})");
  // "$n" is declared with the example value 1, which suits count, so it passes. "$m" is not
  // declared, and the message lists the params that are.
  Write("prefabs/Badge.json", R"({"params": {"n": 1}, "name": "Badge", "components": [{"type": "Probe", "count": "$n", "label": "$m"}]})");
  ContentErrors errors;
  CheckContent(errors);
  const std::vector<std::string> expected = {
      "legend.json: grid_0_0: tag: unknown tag 'Hero' (tags are listed in project.json)",
      "prefabs/Badge.json: Badge: components[0].label: no param 'm' (the prefab declares n)",
  };
  EXPECT_EQ(errors.Lines(), expected);
}

TEST_F(ContentCheck, ABrokenProjectFileIsReported) {
  // Three faults in one file, each of which must be reported without hiding the others: a layer
  // number above 31, a string where a list belongs, and an unknown key.
  Write("project.json", R"({"layers": {"40": "Deep"}, "tags": "Player", "colour": 1})");
  Write("build.json", R"({"scenes": []})");
  ContentErrors errors;
  CheckContent(errors);
  const std::vector<std::string> expected = {
      "project.json: project: colour: unknown key",
      "project.json: project: layers.40: layer numbers run from 0 to 31",
      "project.json: project: tags: expected a list of tag names",
      "build.json: build: scenes: the build lists no scene (index 0 is the menu)",
  };
  EXPECT_EQ(errors.Lines(), expected);
}

TEST_F(ContentCheck, OtherFoldersGoToTheirRegisteredChecker) {
  Write("build.json", R"({"scenes": ["scenes/S.json"]})");
  Write("scenes/S.json", R"({"objects": []})");
  Write("dialog/Npc.csv", "id;text\n");
  std::vector<std::string> seen;
  ContentCheckers::Register("dialog", [&](const std::string& path, std::string_view bytes, ContentErrors& errors) {
    seen.push_back(path);
    if (bytes.find(';') != std::string_view::npos) errors.Add(path, "-", "-", "semicolons are not the separator");
  });
  ContentErrors errors;
  CheckContent(errors);
  // The checker above holds a reference to seen, and the registry outlives this test, so it is
  // replaced by one that captures nothing.
  ContentCheckers::Register("dialog", [](const std::string&, std::string_view, ContentErrors&) {});
  // One entry means that the checker ran exactly once for the file.
  EXPECT_EQ(seen, std::vector<std::string>{"dialog/Npc.csv"});
  EXPECT_EQ(errors.Lines(), std::vector<std::string>{"dialog/Npc.csv: -: -: semicolons are not the separator"});
}

TEST_F(ContentCheck, TheSuiteContentIsClean) {
  // Turns from the temporary folder to the suite's real content; the base's TearDown puts the
  // earlier root back.
  SetContentRoot(SuiteContent());
  ContentErrors errors;
  // Guards against an empty error list that merely comes from having checked nothing.
  EXPECT_GT(CheckContent(errors), 0u);
  EXPECT_TRUE(errors.Empty()) << ::testing::PrintToString(errors.Lines());
}

}  // namespace
}  // namespace tf::test
