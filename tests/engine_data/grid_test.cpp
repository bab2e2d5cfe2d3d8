// The grid shorthand: rows of characters and a legend place prefabs at 1.0 pitch; column c of
// row r sits at origin + (c, 0, -r); stacked prefabs and legend ids get their own ids.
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

}  // namespace
}  // namespace tf::test
