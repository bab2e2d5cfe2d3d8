/*
 * Checks the geometry of the object hierarchy and, at the end, how content paths are resolved. The
 * transform tests set local or world values on a parent and a child, change the parent or the link
 * between them, and read the other kind of value back. Results are compared within a small
 * tolerance, since they pass through float rotations and scales. The path test is separate: it
 * sets a content root and compares resolved strings.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace tf {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldValuesComposeThroughTheHierarchy) {
  World world;
  Object& parent = world.CreateObject("p");
  parent.GetTransform().SetLocalPosition({1, 2, 3});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  Object& child = world.CreateObject("c", &parent);
  child.GetTransform().SetLocalPosition({1, 0, 0});
  // +x of the parent points to world -z after a 90 degree turn about y; scale doubles it.
  ExpectNear(child.GetTransform().Position(), {1, 2, 1});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
  // Moves the parent after the child's world position has been read, so a stale cached value would
  // show up in the next check.
  parent.GetTransform().SetLocalPosition({0, 0, 0});
  ExpectNear(child.GetTransform().Position(), {0, 0, -2});
}

struct ReparentCase {
  Vec3 parentEuler;
  Vec3 parentScale;
  bool keepWorld;
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, KeepsWorldPlacementOrLocalValues) {
  const ReparentCase c = GetParam();
  World world;
  Object& parent = world.CreateObject("p");
  parent.GetTransform().SetPosition({3, 1, -2});
  parent.GetTransform().SetEulerAngles(c.parentEuler);
  parent.GetTransform().SetLocalScale(c.parentScale);
  Object& o = world.CreateObject("o");
  o.GetTransform().SetPosition({-1, 0.5f, 4});
  o.GetTransform().SetEulerAngles({0, 30, 0});
  const Vec3 worldBefore = o.GetTransform().Position();
  const Quat rotBefore = o.GetTransform().Rotation();
  // The object has no parent yet, so its local position equals its world position, (-1, 0.5, 4).
  const Vec3 localBefore = o.GetTransform().LocalPosition();

  o.SetParent(&parent, c.keepWorld);
  ASSERT_EQ(o.Parent(), &parent);
  if (c.keepWorld) {
    ExpectNear(o.GetTransform().Position(), worldBefore);
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(o.GetTransform().Rotation(), rotBefore)), 1.f, 1e-4f);
  } else {
    ExpectNear(o.GetTransform().LocalPosition(), localBefore);
  }
  // Detaching keeps the world placement in each case, so a kept position must survive the round
  // trip. In the case that kept local values, attaching has already moved the object: (-1, 0.5, 4)
  // doubled and turned 90 degrees about y is (8, 1, 2), plus the parent's position gives (11, 2,
  // 0), so there is nothing to compare with worldBefore.
  o.SetParent(nullptr, true);
  if (c.keepWorld) ExpectNear(o.GetTransform().Position(), worldBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reparent,
                         ::testing::Values(ReparentCase{{0, 0, 0}, {1, 1, 1}, true},
                                           ReparentCase{{0, 45, 0}, {2, 2, 2}, true},
                                           ReparentCase{{30, 60, 10}, {0.5f, 3, 1.5f}, true},
                                           ReparentCase{{0, 90, 0}, {2, 2, 2}, false}));

// A tile that has shrunk to nothing cannot place a child anywhere but its own centre; what
// matters is that nothing turns into NaN.
TEST(Transform, ReparentingUnderASquashedParentStaysFinite) {
  World world;
  Object& tile = world.CreateObject("tile");
  tile.GetTransform().SetPosition({2, 0, 2});
  tile.GetTransform().SetLocalScale({0, 0, 0});
  Object& actor = world.CreateObject("actor");
  actor.GetTransform().SetPosition({2, 1, 2});
  // The actor sits (0, 1, 0) away from the tile. Dividing that by the zero scale would give 0/0, a
  // NaN, on x and z.
  actor.SetParent(&tile);
  const Vec3 p = actor.GetTransform().LocalPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  actor.SetParent(nullptr);
  const Vec3 w = actor.GetTransform().Position();
  EXPECT_FALSE(std::isnan(w.x) || std::isnan(w.y) || std::isnan(w.z));
}

TEST(Transform, EulerRoundTrip) {
  for (Vec3 e : {Vec3{0, 90, 0}, Vec3{10, 200, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 0}}) {
    const Quat q = QuatFromEulerDegrees(e);
    // Compares rotations and not angles, because different angles can describe one turn: 270 about
    // y may come back as -90.
    const Quat back = QuatFromEulerDegrees(EulerDegreesFromQuat(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
}  // namespace tf

#include "engine/core/content_path.h"

namespace tf {
namespace {

// What counts is where the path ends up. "a/../b.json" goes down one folder and up one, so it
// stays inside and is returned with its ".." untouched; "a/../../x" ends one level above the root.
// Backslashes count as separators too.
TEST(ContentPath, StaysInsideTheContentFolder) {
  SetContentRoot("/tmp/c");
  struct Case {
    const char* in;
    const char* out;  // null: rejected
  } cases[] = {
      {"scenes/a.json", "/tmp/c/scenes/a.json"}, {"a/../b.json", "/tmp/c/a/../b.json"},
      {"../etc/passwd", nullptr},                {"/etc/passwd", nullptr},
      {"a/../../x", nullptr},                    {"", nullptr},
      {"a\\..\\..\\x", nullptr},                 {".", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = ResolveContentPath(c.in);
    if (c.out) {
      // Must stop the test on failure, since the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << c.in;
      EXPECT_EQ(*got, c.out);
    } else {
      EXPECT_FALSE(got.has_value()) << c.in;
    }
  }
}

}  // namespace
}  // namespace tf
