// The grid shorthand: rows of characters and a legend place prefabs at 1.0 pitch; column c of
// row r sits at origin + (c, 0, -r); stacked prefabs and legend ids get their own ids; the
// shared legend fills in what a grid's own leaves out, and anchors put scene objects at a cell.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

struct Placed {
  const char* id;
  const char* name;
  Vec3 position;
};

class Grid : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(world.GetModule<SceneManager>().LoadFileNow("scenes/Board.json"));
  }
  Object* Find(std::string_view id) { return world.GetModule<SceneIds>().Find(id); }
  World world;
};

TEST_F(Grid, PlacesEachLegendEntryAtItsCell) {
  const Placed expected[] = {
      {"cell_0_0", "Tile", {10, 0, 20}}, {"cell_1_0", "Tile", {11, 0, 20}},    {"cell_0_1", "Tile", {10, 0, 19}},
      {"cell_1_1", "Tile", {11, 0, 19}}, {"cell_1_1_1", "Crate", {11, 0.5f, 19}}, {"cell_2_1", "Tile", {12, 0, 19}},
      {"player", "Player", {12, 1, 19}},
  };
  Object* board = Find("board");
  ASSERT_NE(board, nullptr);
  for (const auto& p : expected) {
    Object* o = Find(p.id);
    ASSERT_NE(o, nullptr) << p.id;
    EXPECT_EQ(o->Name(), p.name) << p.id;
    EXPECT_EQ(o->Parent(), board) << p.id;
    const Vec3 at = o->GetTransform().Position();
    EXPECT_NEAR(Distance(at, p.position), 0.f, 1e-5f) << p.id << " at " << at.x << "," << at.y << "," << at.z;
  }
  EXPECT_EQ(board->Children().size(), std::size(expected));  // the '.' cell is empty
  EXPECT_EQ(Find("cell_2_0"), nullptr);
}

TEST_F(Grid, PlacedPrefabsKeepTheirOwnSettings) {
  EXPECT_EQ(Find("cell_0_0")->Layer(), 10);
  EXPECT_EQ(Find("cell_0_0")->GetComponent<Probe>()->label, "tile");
  EXPECT_EQ(Find("player")->Tag(), "Player");
  // The crate's reference to its own body resolves inside its instance.
  EXPECT_EQ(Find("cell_1_1_1")->GetComponent<Probe>()->target.Get(), Find("cell_1_1_1/Body"));
}

// The suite's legend.json: "T" is a Tile, "S" a Tile with "#hero" anchored 1 above it.
TEST_F(ContentTest, TheSharedLegendFillsInAndAnchorsPlaceObjectsAtTheirCell) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  const char* kScene = R"({"objects": [
    {"id": "hero", "name": "Hero", "transform": {"position": [5, 5, 5], "rotation": [0, 90, 0]}},
    {"id": "board", "name": "Board", "transform": {"position": [10, 0, 20]}},
    {"id": "holder", "name": "Holder", "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0]},
     "children": [{"id": "pet", "name": "Pet"}]}
  ], "grids": [{"parent": "#board", "rows": ["TS", "TP"],
    "legend": {"T": {"prefab": "Tile", "name": "Own"}, "P": ["Tile", {"anchor": "#pet"}]}}]})";
  ASSERT_TRUE(scenes.LoadTextNow(kScene, "scenes/Anchors.json")) << ::testing::PrintToString(scenes.LastErrors().Lines());
  auto find = [&](std::string_view id) { return world.GetModule<SceneIds>().Find(id); };
  ASSERT_NE(find("#grid_1_0"), nullptr) << "an anchor is no object of its own: the tile keeps the cell's id";
  EXPECT_EQ(find("#grid_1_0")->Name(), "Tile") << "from the shared legend";
  EXPECT_EQ(find("#grid_0_0")->Name(), "Own") << "the grid's own entry wins";
  EXPECT_EQ(find("#grid_1_0_1"), nullptr);

  Object& hero = *find("#hero");
  EXPECT_EQ(hero.Parent(), nullptr) << "an anchored object stays where it is in the hierarchy";
  EXPECT_NEAR(Distance(hero.GetTransform().Position(), Vec3(11, 1, 20)), 0.f, 1e-5f);
  EXPECT_NEAR(hero.GetTransform().LocalEulerAngles().y, 90.f, 1e-3f) << "only the position is the cell's";
  const Vec3 pet = find("#pet")->GetTransform().Position();
  EXPECT_NEAR(Distance(pet, Vec3(11, 0, 19)), 0.f, 1e-5f) << "placed through its turned parent: " << pet.x << "," << pet.z;
}

}  // namespace
}  // namespace tf::test
