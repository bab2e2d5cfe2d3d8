// The edit-time swap of placeholder objects in a scene file.
#include <gtest/gtest.h>

#include "game/presentation/object_swapper.h"

namespace tf {
namespace {

using SceneJson = ObjectSwapper::Json;

// Covers the ways an object can match "Fence": by its name, by a longer name that contains it, and
// by its prefab alone when it has no name. "Tree" and the lower-case "fence" must stay as they
// are. Each test parses a fresh copy, because the swap edits the scene it is given.
SceneJson Scene() {
  return SceneJson::parse(R"({"objects": [
    {"name": "Fence", "prefab": "Fence", "transform": {"position": [1, 0, 2]}},
    {"name": "Garden", "transform": {"position": [10, 0, 0]}, "children": [
      {"name": "OldFence2", "transform": {"position": [0, 1, 0]}},
      {"name": "Tree"}
    ]},
    {"prefab": "Fence"},
    {"name": "fence"}
  ]})");
}

TEST(ObjectSwapperTest, ReplacesEveryObjectNamedAfterTheTemplateInPlace) {
  SceneJson scene = Scene();
  ObjectSwapper swapper;
  swapper.swappedObjectTemplate = "Fence";
  swapper.replacementTemplate = "Hedge";
  // Fixed draws make the new name predictable: a draw from 1000 gives 417 and any other gives
  // index 2, hence Hedge_Carrot_417.
  swapper.draw = [](int count) { return count == 1000 ? 417 : 2; };  // the third pool name, 417
  EXPECT_EQ(swapper.SwapButton(scene), 3);  // "fence" differs in case: kept
  const SceneJson& objects = scene["objects"];
  EXPECT_EQ(objects[0]["prefab"], "Hedge");
  EXPECT_EQ(objects[0]["name"], "Hedge_Carrot_417");
  EXPECT_EQ(objects[0]["transform"]["position"], SceneJson::array({1.f, 0.f, 2.f}));
  EXPECT_EQ(objects[1]["children"][0]["prefab"], "Hedge");
  // Garden's (10, 0, 0) plus the child's own (0, 1, 0).
  EXPECT_EQ(objects[1]["children"][0]["transform"]["position"], SceneJson::array({10.f, 1.f, 0.f}));  // the world position
  EXPECT_EQ(objects[1]["children"][1]["name"], "Tree");
  EXPECT_EQ(objects[2]["prefab"], "Hedge");
  EXPECT_EQ(objects[3]["name"], "fence");
  EXPECT_EQ(swapper.names.size(), 6u);
}

TEST(ObjectSwapperTest, NoMatchSwapsNothing) {
  SceneJson scene = Scene();
  // A deep copy, so it still holds the original if the swap changes the scene.
  const SceneJson before = scene;
  ObjectSwapper swapper;
  swapper.swappedObjectTemplate = "Wall";
  swapper.replacementTemplate = "Hedge";
  EXPECT_EQ(swapper.SwapButton(scene), 0);
  EXPECT_EQ(scene, before);
}

}  // namespace
}  // namespace tf
