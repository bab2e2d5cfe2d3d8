// Prefab params reach every kind of value: numbers, text, masks, callback arguments, and the
// params of prefabs placed inside. (Their errors are cases of scene_errors_test.)
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

class PrefabParams : public ContentTest {
 protected:
  // ASSERT_TRUE returns from the function it stands in, which is why this helper is void; the
  // calling test itself runs on.
  void Load(const char* scene) {
    ASSERT_TRUE(scenes.LoadTextNow(scene, "scenes/Params.json")) << ::testing::PrintToString(scenes.LastErrors().Lines());
  }
  Object& Get(std::string_view ref) {
    Object* o = world.GetModule<SceneIds>().Find(ref);
    EXPECT_NE(o, nullptr) << ref;
    return *o;
  }
  Probe& ProbeOf(std::string_view ref) { return *Get(ref).GetComponent<Probe>(); }

  // Must stay declared before scenes: members are initialised in order of declaration, and scenes
  // is a reference taken from this world.
  World world;
  SceneManager& scenes = world.GetModule<SceneManager>();
};

TEST_F(PrefabParams, EachInstanceGetsItsOwnValues) {
  Load(R"({"objects": [
    {"id": "two", "prefab": "Badge", "params": {"n": 2, "title": "Level 2", "hits": ["Rock", "Tile"]}},
    {"id": "three", "prefab": "Badge", "params": {"n": 3, "title": "Level 3", "hits": ["Default"]}}
  ]})");
  EXPECT_EQ(Get("#two").Name(), "Badge 2");
  EXPECT_EQ(ProbeOf("#two").count, 2);
  EXPECT_EQ(ProbeOf("#three").count, 3);
  EXPECT_EQ(ProbeOf("#two").label, "Level 2 ($2)");
  EXPECT_EQ(ProbeOf("#three/Self").label, "Level 3");
  // The names become bits by layer number: Rock is 8 and Tile is 10, so the mask is 256 + 1024 =
  // 1280. Default is layer 0, which gives 1 for the other badge.
  EXPECT_EQ(ProbeOf("#two").hits.value, (1 << 8) | (1 << 10));
  EXPECT_EQ(ProbeOf("#three").hits.value, 1);
  ProbeOf("#three").Fire();
  EXPECT_EQ(ProbeOf("#three/Self").count, 3) << "the argument of a bound call is the param";
  // Only the badge that fired has changed: the call stays inside its own instance, so the other
  // badge's Self still counts 0.
  EXPECT_EQ(ProbeOf("#two/Self").count, 0);
}

TEST_F(PrefabParams, APrefabHandsItsParamsOnToThePrefabsItPlaces) {
  Load(R"({"objects": [{"id": "pair", "prefab": "BadgePair", "params": {"n": 4}}]})");
  EXPECT_EQ(ProbeOf("#pair/Left").count, 4);
  EXPECT_EQ(ProbeOf("#pair/Left").hits.value, 1 << 10);
  EXPECT_EQ(ProbeOf("#pair/Right").count, 7);
  // The 4 is the pair's own param worked into the title, while the 7 is the count this badge was
  // given in place of the pair's value.
  EXPECT_EQ(ProbeOf("#pair/Right").label, "right of 4 ($7)");
}

}  // namespace
}  // namespace tf::test
