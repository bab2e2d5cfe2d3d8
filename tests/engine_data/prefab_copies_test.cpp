// Many copies of one prefab, as a grid places them: each copy is built from the prefab's one
// description, yet its references reach its own parts, the scene reaches into any copy, and a
// bad reference into a copy that the check did not read whole is still reported.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/scene_parser.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

// Three crates in a row, and a watcher that looks into the last one.
std::string CratesScene(const std::string& watcherTarget, const std::string& watcherOther) {
  // The two arguments are spliced into the JSON as whole references, so they must carry the
  // leading '#' and need no escaping of their own. The grid's name starts each id, followed by
  // column and row: "CCC" in row 0 makes crate_0_0, crate_1_0 and crate_2_0.
  return R"({"objects": [{"id": "watcher", "name": "Watcher", "components": [{"type": "Probe", "target": ")" +
         watcherTarget + R"(", "other": ")" + watcherOther +
         R"("}]}], "grids": [{"name": "crate", "rows": ["CCC"], "legend": {"C": "Crate"}}]})";
}

// The watcher stands before the crates in the text but refers to parts of the last and the middle
// one, so references must resolve after the grid has placed its copies.
TEST_F(ContentTest, EachCopyOfAPrefabReachesItsOwnPartsAndTheSceneReachesAnyCopy) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  ASSERT_TRUE(scenes.LoadTextNow(CratesScene("#crate_2_0/Body/Mesh", "#crate_1_0/Body/Mesh/Probe"), "scenes/Crates.json"))
      << ::testing::PrintToString(scenes.LastErrors().Lines());
  auto find = [&](const std::string& id) { return world.GetModule<SceneIds>().Find(id); };
  for (const char* id : {"crate_0_0", "crate_1_0", "crate_2_0"}) {
    Object* crate = find(id);
    ASSERT_NE(crate, nullptr) << id;
    Object* body = find(std::string(id) + "/Body");
    ASSERT_NE(body, nullptr) << id;
    EXPECT_EQ(crate->GetComponent<Probe>()->target.Get(), body) << id;
    // The probe on the innermost part points back up at Body. Checking it in all three copies
    // shows that a local reference never lands in a neighbouring copy built from the same prefab.
    EXPECT_EQ(find(std::string(id) + "/Body/Mesh")->GetComponent<Probe>()->target.Get(), body) << id;
    EXPECT_EQ(crate->GetComponent<Probe>()->label, "crate") << id;
    EXPECT_EQ(crate->Tag(), "Rock") << id;
  }
  const Probe& watcher = *find("watcher")->GetComponent<Probe>();
  EXPECT_EQ(watcher.target.Get(), find("crate_2_0/Body/Mesh"));
  // A path that ends in a component type, here "/Probe", yields the component itself, while the
  // path without it yields the object, as the line above shows.
  EXPECT_EQ(watcher.other.Get(), find("crate_1_0/Body/Mesh")->GetComponent<Probe>());
}

// The grid has neither a name nor a legend: its ids start with "grid", and 'T' comes from the
// shared legend.
TEST_F(ContentTest, AGridPlacedUnderACopyFollowsThePrefabsOwnChildren) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  const char* kScene = R"({"objects": [{"id": "board", "prefab": "Crate", "transform": {"position": [5, 0, 0]}},
                                       {"id": "watcher", "components": [{"type": "Probe", "target": "#board/Tile"}]}],
                           "grids": [{"parent": "#board", "rows": ["TT"]}]})";
  ASSERT_TRUE(scenes.LoadTextNow(kScene, "scenes/Board.json")) << ::testing::PrintToString(scenes.LastErrors().Lines());
  auto find = [&](const std::string& id) { return world.GetModule<SceneIds>().Find(id); };
  Object& board = *find("board");
  ASSERT_EQ(board.Children().size(), 3u);
  EXPECT_EQ(board.Children()[0], find("board/Body")) << "the prefab's children come first";
  EXPECT_EQ(board.Children()[1], find("grid_0_0"));
  EXPECT_EQ(board.Children()[2], find("grid_1_0"));
  EXPECT_EQ(board.GetComponent<Probe>()->target.Get(), find("board/Body"));
  // Both tiles are children named "Tile", so "#board/Tile" matches two objects; the first one
  // placed, column 0, is the one found.
  EXPECT_EQ(find("watcher")->GetComponent<Probe>()->target.Get(), find("grid_0_0"));
  // The board sits at x = 5 and the tile in column 1, so its world x is 5 + 1 = 6.
  EXPECT_NEAR(Distance(find("grid_1_0")->GetTransform().Position(), Vec3(6, 0, 0)), 0.f, 1e-5f);
}

TEST_F(ContentTest, ABadReferenceIntoALaterCopyIsReportedWithTheSceneFileAndField) {
  struct Case {
    std::string target, other, message;
  } const cases[] = {
      {"#crate_2_0/Body/Nope", "#crate_0_0", "Probe.target: no object '#crate_2_0/Body/Nope'"},
      {"#crate_2_0", "#crate_2_0/Body", "Probe.other: object '#crate_2_0/Body' has no component of type Probe"},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps the objects and errors of one load out of the next.
    World world;
    auto& scenes = world.GetModule<SceneManager>();
    EXPECT_FALSE(scenes.LoadTextNow(CratesScene(c.target, c.other), "scenes/Crates.json")) << c.message;
    // The whole list is compared, so the bad reference must be reported once and nothing else with
    // it; the valid reference beside it adds no line.
    EXPECT_EQ(scenes.LastErrors().Lines(), std::vector<std::string>{"scenes/Crates.json: watcher: " + c.message});
  }
}

TEST_F(ContentTest, CopiesCountEveryObjectTheyMakeTowardsTheSceneLimit) {
  // A crate is three objects: one copy more than the limit allows.
  const size_t copies = kMaxSceneObjects / 3 + 1;
  // The division rounds down and one is added, so the copies pass the limit whatever the
  // remainder. With a limit of 10 it would be 10 / 3 + 1 = 4 copies: three make 9 objects and
  // still fit, the fourth makes 12.
  const std::string scene = R"({"grids": [{"name": "c", "rows": [")" + std::string(copies, 'C') +
                            R"("], "legend": {"C": "Crate"}}]})";
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  EXPECT_FALSE(scenes.LoadTextNow(scene, "scenes/Many.json"));
  const auto lines = scenes.LastErrors().Lines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  // Columns count from 0, so the last copy is column copies - 1 of row 0. It is the one that
  // crosses the limit, and the error carries its id.
  EXPECT_EQ(lines[0], "scenes/Many.json: c_" + std::to_string(copies - 1) + "_0: -: the scene has more than " +
                          std::to_string(kMaxSceneObjects) + " objects");
  EXPECT_TRUE(world.Objects().empty());
}

}  // namespace
}  // namespace tf::test
