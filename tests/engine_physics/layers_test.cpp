/*
 * Checks the table of 32 layers: names to numbers and back, bit masks built from names, and which
 * pairs of layers collide. The table is reached through static calls and shared by the whole
 * process, so the fixture puts it back to its defaults around each test.
 */
#include <gtest/gtest.h>

#include "engine/physics/layers.h"

namespace tf {
namespace {

// Resetting on both sides shields each test from names set earlier and keeps its own from leaking
// into tests that follow.
class LayersTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::ResetToDefaults(); }
  void TearDown() override { Layers::ResetToDefaults(); }
};

// Only the engine's own layers have names until a project gives the others theirs.
TEST_F(LayersTest, DefaultNamesRoundTrip) {
  const std::pair<int, const char*> table[] = {{0, "Default"}, {2, "Ignore Raycast"}, {5, "UI"}};
  for (const auto& [layer, name] : table) {
    EXPECT_EQ(Layers::LayerToName(layer), name) << layer;
    EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
  }
  for (int unnamed : {1, 3, 8, 10, 31}) EXPECT_EQ(Layers::LayerToName(unnamed), "") << unnamed;
}

TEST_F(LayersTest, LookupsOutsideTheTableAreSafe) {
  for (int layer : {-1, 32, 1000}) EXPECT_EQ(Layers::LayerToName(layer), "") << layer;
  for (const char* name : {"", "tile", "Nope"}) EXPECT_EQ(Layers::NameToLayer(name), -1) << name;
  Layers::SetName(40, "Far");  // ignored
  EXPECT_EQ(Layers::NameToLayer("Far"), -1);
  // Layer numbers run from 0 to 31. A pair with a number outside that range does not collide,
  // although by default every pair inside it does.
  EXPECT_FALSE(Layers::Collides(-1, 0));
  EXPECT_FALSE(Layers::Collides(0, 32));
}

TEST_F(LayersTest, MasksFromNames) {
  for (const auto& [layer, name] : {std::pair<int, const char*>{8, "Rock"}, {10, "Tile"}, {14, "Player"}, {17, "Imitator"}}) {
    Layers::SetName(layer, name);
  }
  struct Case {
    std::initializer_list<std::string_view> names;
    uint32_t mask;
  };
  // Each known name sets the bit of its layer: Player is 14 and Imitator 17, so 0x4000 + 0x20000 =
  // 0x24000. Unknown names add no bit, and a repeated name sets the same bit again.
  const Case cases[] = {
      {{"Player", "Imitator"}, 0x24000u},
      {{"Tile"}, 1u << 10},
      {{"Rock", "Unknown"}, 1u << 8},
      {{"Default", "Default"}, 1u},
      {{}, 0u},
      {{"Nothing", ""}, 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(Layers::GetMask(c.names), c.mask);
}

TEST_F(LayersTest, RenamedLayersAreFoundByTheirNewName) {
  Layers::SetName(10, "Tile");
  Layers::SetName(20, "Magnet");
  Layers::SetName(10, "Floor");
  Layers::SetName(5, "Overlay");
  EXPECT_EQ(Layers::NameToLayer("Magnet"), 20);
  // A layer has one name at a time, so renaming 10 to Floor makes Tile unknown. The engine's own
  // names can be replaced in the same way, as UI is here.
  EXPECT_EQ(Layers::NameToLayer("Tile"), -1);
  EXPECT_EQ(Layers::NameToLayer("UI"), -1);
  EXPECT_EQ(Layers::GetMask({"Floor", "Magnet"}), (1u << 10) | (1u << 20));
  Layers::ResetToDefaults();
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
  EXPECT_EQ(Layers::NameToLayer("Magnet"), -1);
}

TEST_F(LayersTest, CollisionTableIsSymmetricAndResets) {
  for (int a = 0; a < Layers::kCount; ++a) {
    for (int b = 0; b < Layers::kCount; ++b) ASSERT_TRUE(Layers::Collides(a, b)) << a << "," << b;
  }
  // Written once as 14,10 and read below in both orders; the pairs 14,17 and 10,10 show that
  // neighbouring entries are left alone.
  Layers::SetCollides(14, 10, false);
  Layers::SetCollides(31, 31, false);
  EXPECT_FALSE(Layers::Collides(10, 14));
  EXPECT_FALSE(Layers::Collides(14, 10));
  EXPECT_FALSE(Layers::Collides(31, 31));
  EXPECT_TRUE(Layers::Collides(14, 17));
  EXPECT_TRUE(Layers::Collides(10, 10));
  // Switched back on with the arguments swapped, which must clear the same entry.
  Layers::SetCollides(10, 14, true);
  EXPECT_TRUE(Layers::Collides(14, 10));
  Layers::ResetToDefaults();
  EXPECT_TRUE(Layers::Collides(31, 31));
}

}  // namespace
}  // namespace tf
