/*
 * Casts rays at box colliders and checks which one is hit, how far away, where and with what
 * normal. A table of small scenes fixes the rules for single casts: masks, triggers, surfaces,
 * transforms, inactive or dying objects and unusable input. The RaycastIndex tests then change
 * colliders between casts without stepping the world, since a query has to see the latest state at
 * once. The last of them compares the indexed query with a plain loop over all colliders, using
 * random scenes and rays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "physics_scene.h"

namespace tf {
namespace {

using test::AddBox;
using test::BoxSpec;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint32_t kAll = 0xFFFFFFFFu;
// Bit n stands for layer n, so these match boxes that AddBox puts on layers 10 and 8.
constexpr uint32_t kTile = 1u << 10;
constexpr uint32_t kRock = 1u << 8;

struct RayCase {
  // Ends up in the test name, so it has to be unique and made of letters, digits or underscores.
  const char* name;
  // Fills an empty world just before the cast; no frame runs in between.
  std::function<void(World&)> build;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  uint32_t mask;
  const char* expectHit;  // "" for none
  // Cases that expect a miss leave these two out, as the test returns before reading them.
  float distance = 0.f;
  Vec3 normal{0.f};
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

// Two unit boxes on the +x axis: "near" centred at x=3 and "far" at x=6.
void TwoBoxes(World& w) {
  // The boxes span x = 2.5 to 3.5 and 5.5 to 6.5, which is where the distances in the table come
  // from: 2.5 from the origin to "near", and 5.5 - 3.5 = 2 to "far" from the back face of "near".
  AddBox(w, {"near", {3, 0, 0}});
  AddBox(w, {"far", {6, 0, 0}});
}

// Distances are in world units whatever the length of the direction: {7, 0, 0} still gives 2.5. A
// box that holds the origin is skipped, so from x = 3 the hit is "far" at 5.5 - 3 = 2.5. For
// "diamond", the 45 degree turn puts the corner sqrt(0.5) = 0.707 in front of the centre; at z =
// 0.2 the face lies 0.2 further back, giving 3.2 - 0.707 = 2.493.
const RayCase kRayCases[] = {
    {"NearestOfTwo", TwoBoxes, {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "near", 2.5f, {-1, 0, 0}},
    {"DirectionNeedNotBeUnit", TwoBoxes, {0, 0, 0}, {7, 0, 0}, 10.f, kAll, "near", 2.5f, {-1, 0, 0}},
    {"StopsAtMaxDistance", TwoBoxes, {0, 0, 0}, {1, 0, 0}, 2.4f, kAll, ""},
    {"ReachesSurfaceExactlyAtMaxDistance", TwoBoxes, {0, 0, 0}, {1, 0, 0}, 2.5f, kAll, "near", 2.5f, {-1, 0, 0}},
    {"PointingAway", TwoBoxes, {0, 0, 0}, {-1, 0, 0}, kInf, kAll, ""},
    {"StartsInsideSkipsThatBox", TwoBoxes, {3, 0.2f, 0.1f}, {1, 0, 0}, 10.f, kAll, "far", 2.5f, {-1, 0, 0}},
    {"StartsOnSurfacePointingInHitsAtZero", TwoBoxes, {2.5f, 0, 0}, {1, 0, 0}, 10.f, kAll, "near", 0.f, {-1, 0, 0}},
    {"StartsOnSurfacePointingOutSkipsThatBox", TwoBoxes, {3.5f, 0, 0}, {1, 0, 0}, 10.f, kAll, "far", 2.f, {-1, 0, 0}},
    {"HitsTheFarSideFromBehind", TwoBoxes, {10, 0, 0}, {-1, 0, 0}, kInf, kAll, "far", 3.5f, {1, 0, 0}},
    {"GrazesParallelToAFace", TwoBoxes, {0, 0.5f, 0}, {1, 0, 0}, 10.f, kAll, "near", 2.5f, {-1, 0, 0}},
    {"PassesJustAbove", TwoBoxes, {0, 0.51f, 0}, {1, 0, 0}, kInf, kAll, ""},
    {"TriggersAreHit",
     [](World& w) {
       // The trigger stands in front, so a cast that passed through triggers would report "solid"
       // at 5.5.
       AddBox(w, {"volume", {3, 0, 0}, {1, 1, 1}, true});
       AddBox(w, {"solid", {6, 0, 0}});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "volume", 2.5f, {-1, 0, 0}},
    {"MaskSkipsOtherLayers",
     [](World& w) {
       // The rock is nearer, but its layer 8 is not in kTile.
       AddBox(w, {"rock", {3, 0, 0}, {1, 1, 1}, false, 8});
       AddBox(w, {"tile", {6, 0, 0}, {1, 1, 1}, false, 10});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kTile, "tile", 5.5f, {-1, 0, 0}},
    {"EmptyMaskHitsNothing", TwoBoxes, {0, 0, 0}, {1, 0, 0}, 10.f, 0u, ""},
    {"MaskOfTwoLayers",
     [](World& w) {
       // Layer 3 is outside the mask, so the nearest box is passed over. Of the two that remain,
       // the rock wins at 4 - 0.5 = 3.5.
       AddBox(w, {"other", {2, 0, 0}, {1, 1, 1}, false, 3});
       AddBox(w, {"rock", {4, 0, 0}, {1, 1, 1}, false, 8});
       AddBox(w, {"tile", {6, 0, 0}, {1, 1, 1}, false, 10});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kTile | kRock, "rock", 3.5f, {-1, 0, 0}},
    {"LayerChangeTakesEffectAtOnce",
     [](World& w) {
       // Created on layer 10 and moved to 16 afterwards; a query still using the layer from
       // creation would hit it at 2.5.
       AddBox(w, {"locked", {3, 0, 0}, {1, 1, 1}, false, 10}).GetObject().SetLayer(16);
       AddBox(w, {"free", {6, 0, 0}, {1, 1, 1}, false, 10});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kTile, "free", 5.5f, {-1, 0, 0}},
    {"RotatedBoxIsHitOnASlantedFace",
     [](World& w) { AddBox(w, {"diamond", {3, 0, 0}}).GetTransform().SetEulerAngles({0, 45, 0}); },
     {0, 0, 0.2f}, {1, 0, 0}, 10.f, kAll, "diamond", 3.2f - std::sqrt(0.5f), {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
    {"RotatedBoxFaceNormalIsTurned",
     [](World& w) { AddBox(w, {"tilted", {3, 0, 0}}).GetTransform().SetEulerAngles({0, 0, 30}); },
     {3, 5, 0}, {0, -1, 0}, 10.f, kAll, "tilted", 5.f - 0.5f / std::cos(glm::radians(30.f)),
     {-std::sin(glm::radians(30.f)), std::cos(glm::radians(30.f)), 0}},
    {"ScaledBoxIsLarger",
     [](World& w) { AddBox(w, {"wide", {3, 0, 0}}).GetTransform().SetLocalScale({4, 1, 1}); },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "wide", 1.f, {-1, 0, 0}},
    {"ParentScaleAndOffsetApply",
     [](World& w) {
       Object& parent = w.CreateObject("parent");
       // AddBox sets a local position, so the child's place and size both go through this offset
       // and scale. The front face ends up at 5 - 1 = 4.
       parent.GetTransform().SetPosition({2, 0, 0});
       parent.GetTransform().SetLocalScale({2, 2, 2});
       auto& box = AddBox(w, {"child", {1, 0, 0}, {1, 1, 1}, false, 0, &parent});
       box.SetCenter({0.5f, 0, 0});  // world centre x = 2 + 2 * (1 + 0.5) = 5, half size 1
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "child", 4.f, {-1, 0, 0}},
    {"ShrunkTileIsMissedAtItsOldEdge",
     [](World& w) { AddBox(w, {"tile", {3, 0, 0}}).GetTransform().SetLocalScale(Vec3{0.0001f}); },
     {0, 0.4f, 0}, {1, 0, 0}, 10.f, kAll, ""},
    {"DisabledColliderIsIgnored",
     [](World& w) {
       AddBox(w, {"off", {3, 0, 0}}).SetEnabled(false);
       AddBox(w, {"on", {6, 0, 0}});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "on", 5.5f, {-1, 0, 0}},
    {"InactiveObjectIsIgnored",
     [](World& w) {
       AddBox(w, {"hidden", {3, 0, 0}}).GetObject().SetActive(false);
       AddBox(w, {"shown", {6, 0, 0}});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "shown", 5.5f, {-1, 0, 0}},
    {"InactiveParentHidesChild",
     [](World& w) {
       Object& parent = w.CreateObject("parent");
       AddBox(w, {"child", {3, 0, 0}, {1, 1, 1}, false, 0, &parent});
       // The child itself is not switched off; it must be missed because an ancestor is inactive.
       parent.SetActive(false);
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, ""},
    {"ObjectBeingDestroyedIsIgnored",
     [](World& w) {
       // Destroy only marks the object, and nothing flushes it before the cast. The box still
       // exists then and has to be ignored already.
       w.Destroy(AddBox(w, {"doomed", {3, 0, 0}}).GetObject());
       AddBox(w, {"kept", {6, 0, 0}});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "kept", 5.5f, {-1, 0, 0}},
    {"ColliderBeingDestroyedIsIgnored",
     [](World& w) {
       // Here only the component is destroyed; its object lives on.
       w.Destroy(AddBox(w, {"doomed", {3, 0, 0}}));
       AddBox(w, {"kept", {6, 0, 0}});
     },
     {0, 0, 0}, {1, 0, 0}, 10.f, kAll, "kept", 5.5f, {-1, 0, 0}},
    {"InfiniteDistanceReachesFarAway",
     [](World& w) { AddBox(w, {"distant", {0, 0, -5000}, {10, 10, 10}}); },
     {0, 0, 0}, {0, 0, -1}, kInf, kAll, "distant", 4995.f, {0, 0, 1}},
    {"FiniteDistanceFallsShort",
     [](World& w) { AddBox(w, {"distant", {0, 0, -5000}, {10, 10, 10}}); },
     {0, 0, 0}, {0, 0, -1}, 4000.f, kAll, ""},
    {"FromFarOutsideTheLevel",
     [](World& w) {
       AddBox(w, {"a", {0, 0, 0}});
       // The ray comes down at x = 1, inside b (0.5 to 1.5) and clear of a, which ends at 0.5.
       AddBox(w, {"b", {1, 0, 0}});
     },
     {1, 1e6f, 0}, {0, -1, 0}, kInf, kAll, "b", 1e6f - 0.5f, {0, 1, 0}},
    {"HugeFloorIsHit",
     [](World& w) { AddBox(w, {"floor", {0, -1, 0}, {400, 1, 400}}); },
     {150, 10, -120}, {0, -1, 0}, kInf, kAll, "floor", 10.5f, {0, 1, 0}},
    {"DiagonalRayThroughManyCells",
     [](World& w) {
       // The side boxes lie around y = 0 and z = 5, where the diagonal ray is already at y = 5, so
       // it passes them all.
       for (int i = 0; i < 10; ++i) AddBox(w, {"side" + std::to_string(i), {float(i), 0, 5}, {0.5f, 0.5f, 0.5f}});
       // On the ray x = y = z, and the box begins at 8.5, 8.7 and 8.6 on the three axes. The ray
       // is inside only once the last of these is passed, so it enters at 8.7 through the bottom
       // face, after sqrt(3) * 8.7 = 15.07 units.
       AddBox(w, {"target", {9, 9.2f, 9.1f}});
     },
     {0, 0, 0}, {1, 1, 1}, kInf, kAll, "target", std::sqrt(3.f) * 8.7f, {0, -1, 0}},
    {"ZeroDirectionHitsNothing", TwoBoxes, {0, 0, 0}, {0, 0, 0}, 10.f, kAll, ""},
    {"NaNOriginHitsNothing", TwoBoxes, {std::nanf(""), 0, 0}, {1, 0, 0}, 10.f, kAll, ""},
    {"NegativeDistanceHitsNothing", TwoBoxes, {0, 0, 0}, {1, 0, 0}, -1.f, kAll, ""},
};

class RaycastCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastCases, FindsTheNearestHit) {
  const RayCase& c = GetParam();
  World world;
  c.build(world);
  RaycastHit hit;
  hit.distance = 123.f;  // whatever a previous cast left
  const bool found = Physics::Raycast(world, c.origin, c.direction, c.maxDistance, c.mask, hit);
  if (std::string(c.expectHit).empty()) {
    EXPECT_FALSE(found);
    // The record was filled with a stale distance above; after a miss it must still read as empty.
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.GetObject(), nullptr);
    return;
  }
  ASSERT_TRUE(found);
  // Asserted, not merely expected, because the next lines dereference the object.
  ASSERT_NE(hit.GetObject(), nullptr);
  EXPECT_EQ(hit.GetObject()->Name(), c.expectHit);
  EXPECT_EQ(&hit.GetCollider()->GetObject(), hit.GetObject());
  // Float error grows with distance, so the tolerance does too: 1e-4 up to a distance of 1, and
  // about 0.5 for the hit at 4995.
  const float tolerance = 1e-4f * std::max(1.f, c.distance);
  EXPECT_NEAR(hit.distance, c.distance, tolerance);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f) << hit.normal.x << "," << hit.normal.y << "," << hit.normal.z;
  // Cases may use a direction of another length. A zero direction would give NaN here, but that
  // case expects a miss and has returned by now.
  const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
  EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.f, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Physics, RaycastCases, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastRecord, MissClearsTheRecordAndAGoneColliderReadsEmpty) {
  World world;
  BoxCollider& box = AddBox(world, {"box", {3, 0, 0}});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 10.f, kAll, hit));
  // Reuses the record of the hit above, so anything left over from it would show.
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {-1, 0, 0}, 10.f, kAll, hit));
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.distance, 0.f);

  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 10.f, kAll, hit));
  world.Destroy(box.GetObject());
  // Carries out the pending destruction now. The record still refers to the box and has to answer
  // with null.
  world.FlushDestroyed();
  EXPECT_EQ(hit.GetCollider(), nullptr);
  EXPECT_EQ(hit.GetObject(), nullptr);
  EXPECT_EQ(hit.GetTransform(), nullptr);
}

// Moves between casts, with no frame in between: every query sees the latest transforms.
TEST(RaycastIndex, FollowsMovesResizesAndSwitchesBetweenCasts) {
  World world;
  BoxCollider& box = AddBox(world, {"box", {3, 0, 0}});
  Transform& t = box.GetTransform();
  struct Step {
    std::function<void()> change;
    float expectDistance;  // < 0: no hit
  };
  // Each step builds on the state left by those before. Scaling x by 3 at x = 7 makes the half
  // width 1.5, so 5.5; size 2 makes it 3, so 4; a centre of -1 is scaled to -3, so the box is
  // centred on 4 and starts at 1. After the NaN position the box has to become findable again: at
  // x = 6.5 it is centred on 3.5 and starts at 0.5.
  const Step steps[] = {
      {[] {}, 2.5f},
      {[&] { t.SetPosition({40, 0, 0}); }, 39.5f},
      {[&] { t.SetPosition({40, 30, 0}); }, -1.f},
      {[&] { t.SetPosition({7, 0, 0}); }, 6.5f},
      {[&] { t.SetLocalScale({3, 1, 1}); }, 5.5f},
      {[&] { box.SetSize({2, 1, 1}); }, 4.f},
      {[&] { box.SetCenter({-1, 0, 0}); }, 1.f},
      {[&] { box.SetEnabled(false); }, -1.f},
      {[&] { box.SetEnabled(true); }, 1.f},
      {[&] { box.GetObject().SetActive(false); }, -1.f},
      {[&] { box.GetObject().SetActive(true); }, 1.f},
      {[&] { t.SetPosition({std::nanf(""), 0, 0}); }, -1.f},
      {[&] { t.SetPosition({2, 0, 0}); }, -1.f},  // now around the origin: starts inside
      {[&] { t.SetPosition({6.5f, 0, 0}); }, 0.5f},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    RaycastHit hit;
    // The distance is unlimited, so a negative entry means the box is out of the ray's way,
    // switched off or around the origin, not out of reach.
    const bool found = Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, kInf, kAll, hit);
    EXPECT_EQ(found, steps[i].expectDistance >= 0.f) << "step " << i;
    if (found) {
      EXPECT_NEAR(hit.distance, steps[i].expectDistance, 1e-4f) << "step " << i;
    }
  }
}

// Casts a ray along +x as it is switched off, as a component may while its object goes.
class LooksWhenSwitchedOff : public Component {
 public:
  void OnDisable() override {
    RaycastHit hit;
    seen = Physics::Raycast(GetWorld(), {0, 0, 0}, {1, 0, 0}, 10.f, kAll, hit) ? hit.GetObject()->Name() : "";
  }
  // Tells a callback that did not run from one whose ray missed.
  std::string seen = "unset";
};

// While an object is being switched off its colliders are still indexed until their own turn
// comes, but already inactive: a ray cast meanwhile must pass through them.
TEST(RaycastIndex, ObjectBeingSwitchedOffIsIgnoredBeforeItsCollidersHear) {
  // Covers a collider on the object itself and one on a child, as both lose their active state
  // through the same call.
  for (const bool onChild : {false, true}) {
    World world;
    Object& going = world.CreateObject("going");
    auto& looker = going.AddComponent<LooksWhenSwitchedOff>();  // told before the collider
    if (onChild) {
      AddBox(world, {"near", {3, 0, 0}, {1, 1, 1}, false, 0, &going});
    } else {
      going.GetTransform().SetPosition({3, 0, 0});
      going.AddComponent<BoxCollider>();
    }
    AddBox(world, {"far", {6, 0, 0}});
    // The ray is cast from OnDisable inside this call. "near" stands in front, so seeing "far"
    // proves that it was passed over.
    going.SetActive(false);
    EXPECT_EQ(looker.seen, "far") << (onChild ? "a child's collider" : "the object's own collider");
  }
}

TEST(RaycastIndex, ParentMoveCarriesChildColliders) {
  World world;
  Object& carrier = world.CreateObject("carrier");
  AddBox(world, {"rider", {0, 1, 0}, {1, 1, 1}, false, 0, &carrier});
  RaycastHit hit;
  // The rider's top is at 1.5, and 10 - 1.5 = 8.5.
  ASSERT_TRUE(Physics::Raycast(world, {0, 10, 0}, {0, -1, 0}, kInf, kAll, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
  carrier.GetTransform().SetPosition({20, 0, 0});
  // The old place has to be empty, not just the new one filled.
  EXPECT_FALSE(Physics::Raycast(world, {0, 10, 0}, {0, -1, 0}, kInf, kAll, hit));
  ASSERT_TRUE(Physics::Raycast(world, {20, 10, 0}, {0, -1, 0}, kInf, kAll, hit));
  EXPECT_EQ(hit.GetObject()->Name(), "rider");
  // A quarter turn about z takes the local offset (0, 1, 0) to (-1, 0, 0). The near face is then
  // at 18.5, which is 8.5 from x = 10.
  carrier.GetTransform().SetEulerAngles({0, 0, 90});  // the rider swings to x = 19
  ASSERT_TRUE(Physics::Raycast(world, {10, 0, 0}, {1, 0, 0}, kInf, kAll, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

// The index must give exactly what testing every collider would give, however the colliders
// are placed, turned, scaled, moved, relayered or switched, and wherever the rays go: the same
// distance, normal and point to the last bit, and a collider among those nearest. A tile floor
// (unturned boxes a unit apart, as levels have) with rays along the axes, from tile centres and
// edges, gives the ties and the grazing hits.
TEST(RaycastIndex, MatchesTestingEveryCollider) {
  World world;
  // A fixed seed, so a failing round and ray number can be reached again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  // Each coordinate falls within r / 2 of zero. Braces evaluate left to right, which fixes the
  // order of the random draws.
  auto spread = [&](float r) { return Vec3{r * (unit(rng) - 0.5f), r * (unit(rng) - 0.5f), r * (unit(rng) - 0.5f)}; };
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 200; ++i) {
    const bool huge = i % 50 == 0;  // a few span many cells
    // The random part lies between -1.5 and 1.5, so adding 0.2 and 1.5 keeps each side at about
    // 0.2 or more and never negative.
    BoxCollider& b = AddBox(world, {"b" + std::to_string(i), spread(60.f),
                                    huge ? Vec3{40.f, 0.5f, 30.f} : Vec3{0.2f, 0.2f, 0.2f} + spread(6.f) * 0.5f + 1.5f,
                                    i % 4 == 0, i % 3});
    // Two boxes in three stay unturned, so both kinds are mixed in the index.
    if (i % 3 == 0) b.GetTransform().SetEulerAngles(spread(360.f));
    boxes.push_back(&b);
  }
  constexpr int kFloor = 12;
  for (int i = 0; i < kFloor * kFloor; ++i) {
    BoxCollider& b = AddBox(world, {"t" + std::to_string(i), {float(i % kFloor), 0.f, float(i / kFloor)},
                                    {1.f, 0.3f, 1.f}, false, i % 3});
    // Tiles scaled by 1.01 overlap their neighbours slightly, while unscaled ones are exactly one
    // unit wide.
    b.GetTransform().SetLocalScale(Vec3{i % 5 == 0 ? 1.f : 1.01f});
    boxes.push_back(&b);
  }
  const Vec3 kAxes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  auto check = [&](int round) {
    for (int r = 0; r < 600; ++r) {
      Vec3 origin = spread(80.f);
      Vec3 dir = spread(2.f);
      float maxDistance = r % 3 == 0 ? kInf : 100.f * unit(rng);
      if (r % 2 == 1) {  // over the floor, along an axis, from a centre, an edge or anywhere
        // Whole steps land on tile centres, half steps on centres or edges, and 0 leaves the
        // origin where it fell.
        const float snap = r % 6 == 1 ? 1.f : (r % 6 == 3 ? 0.5f : 0.f);
        origin = Vec3{unit(rng) * kFloor, unit(rng) - 0.5f, unit(rng) * kFloor};
        if (snap > 0.f) origin = glm::round(origin / snap) * snap;
        // Set after the snapping, which would otherwise round it away. A tile 0.3 high scaled by
        // 1.01 has its top at this height.
        if (r % 10 == 1) origin.y = 0.15f * 1.01f;  // level with the tiles' tops
        dir = kAxes[rng() % 6] * (0.5f + unit(rng));
        maxDistance = r % 5 == 0 ? kInf : 3.f * unit(rng);
      }
      // Layers 0 and 2, leaving out layer 1; the boxes use layers 0 to 2.
      const uint32_t mask = r % 5 == 0 ? 0b101u : kAll;
      float best = kInf;
      std::vector<std::pair<const Collider*, RayBoxHit>> nearest;  // every collider at `best`
      const float length = glm::length(dir);
      // Has to be computed just as the query does it, since the results are compared without a
      // tolerance.
      const Vec3 unitDir = dir / length;  // as the query normalises
      if (length > 0.f) {
        for (BoxCollider* b : boxes) {
          if (!b->IsActiveAndEnabled() || !((mask >> b->GetObject().Layer()) & 1u)) continue;
          RayBoxHit h;
          // Equal distances are kept and a strictly smaller one restarts the list: hits at 4, 4
          // and 3 leave only the last.
          if (!IntersectRay(b->WorldBox(), origin, unitDir, maxDistance, h) || h.distance > best) continue;
          if (h.distance < best) nearest.clear();
          best = h.distance;
          nearest.push_back({b, h});
        }
      }
      RaycastHit hit;
      const bool found = Physics::Raycast(world, origin, dir, maxDistance, mask, hit);
      ASSERT_EQ(found, !nearest.empty()) << "round " << round << " ray " << r;
      if (!found) continue;
      ASSERT_EQ(hit.distance, best) << "round " << round << " ray " << r;
      // With a tie the query may return any of the nearest colliders. The normal is then compared
      // with the one computed for that same collider, as tied boxes can be hit on different faces.
      const auto same = std::find_if(nearest.begin(), nearest.end(),
                                     [&](const auto& n) { return n.first == hit.GetCollider(); });
      ASSERT_NE(same, nearest.end()) << "round " << round << " ray " << r << ": not a nearest collider";
      EXPECT_EQ(hit.normal, same->second.normal) << "round " << round << " ray " << r;
      EXPECT_EQ(hit.point, origin + unitDir * best) << "round " << round << " ray " << r;
    }
  };
  check(0);
  for (int round = 1; round <= 4; ++round) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      Transform& t = boxes[i]->GetTransform();
      // The round shifts the choice, so a box gets a different kind of change each time and none
      // twice in the four rounds.
      switch ((i + round) % 5) {
        // The first 200 are the scattered boxes. Tiles move by whole units, which keeps them on
        // the grid and the ties in play.
        case 0: t.SetPosition(t.Position() + (i < 200 ? spread(10.f) : glm::round(spread(4.f)))); break;
        case 1: t.SetLocalScale(Vec3{0.3f} + Vec3{2.f * unit(rng)}); break;
        case 2: boxes[i]->SetEnabled(!boxes[i]->Enabled()); break;
        // Stays within layers 0 to 2, so the mask above goes on splitting the boxes.
        case 3: boxes[i]->GetObject().SetLayer((boxes[i]->GetObject().Layer() + 1) % 3); break;
        default: boxes[i]->SetSize(boxes[i]->size * 1.3f); break;
      }
    }
    check(round);
  }
}

}  // namespace
}  // namespace tf
