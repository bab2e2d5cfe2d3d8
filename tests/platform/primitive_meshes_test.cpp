// The primitive meshes: the sizes a level designer places, faces that look outwards, solids that
// are closed, and a bevel that keeps its width whatever the scale.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/primitive_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace tf::platform::test {
namespace {

// Checks the generated meshes by geometry alone, with no drawing. Helpers pass each vertex through
// BevelledPosition and the scale, then measure the box, the enclosed volume and whether the
// surface is closed. The parameterised suite holds each primitive to the sizes in its MeshCase,
// while the later tests compare welded with unwelded meshes, and the bevelled cube with the plain
// box.
struct Bounds {
  // Starts inside out so that the first vertex replaces both corners. A mesh without vertices
  // would keep hi - lo at -2e9 and fail any size check.
  Vec3 lo{1e9f}, hi{-1e9f};
};

Bounds BoundsOf(const MeshData& m, Vec3 scale, float radius) {
  Bounds b;
  for (const MeshVertex& v : m.vertices) {
    // The bevel is worked out in mesh units but has to know the scale, which is applied only
    // afterwards. At scale 3 a radius of 0.05 is an inset of about 0.0167 here, and 0.05 again
    // once multiplied.
    const Vec3 p = BevelledPosition(v, scale, radius) * scale;
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

// Six times the enclosed volume, from the triangles' winding (positive when they face out).
float SignedVolume(const MeshData& m, Vec3 scale, float radius) {
  double v = 0.0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3 a = BevelledPosition(m.vertices[m.indices[i]], scale, radius) * scale;
    const Vec3 b = BevelledPosition(m.vertices[m.indices[i + 1]], scale, radius) * scale;
    const Vec3 c = BevelledPosition(m.vertices[m.indices[i + 2]], scale, radius) * scale;
    v += double(glm::dot(a, glm::cross(b, c)));
  }
  // Each triple product is six times the signed volume of the tetrahedron between a triangle and
  // the origin. The parts outside the solid cancel out, so after the division a unit box gives 1,
  // and one wound inwards gives -1.
  return float(v / 6.0);
}

// Every edge, after welding vertices at the same place, is shared by exactly two triangles.
bool Closed(const MeshData& m) {
  auto key = [&](uint32_t i) {
    // Rounds to a ten-thousandth, so 0.25 becomes 2500. Corners that differ only in their normals,
    // or by float noise, get one key and count as the same point.
    const Vec3 p = BevelledPosition(m.vertices[i], Vec3{1.f}, 0.1f);
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const decltype(key(0)) k[3] = {key(m.indices[i]), key(m.indices[i + 1]), key(m.indices[i + 2])};
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // collapsed at a pole
    for (int e = 0; e < 3; ++e) {
      auto a = k[e], b = k[(e + 1) % 3];
      // Neighbouring triangles run along their common edge in opposite directions. Sorting the
      // ends makes both count towards one entry.
      if (b < a) std::swap(a, b);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    // A count of 1 is the rim of a hole, and 3 or more means an extra sheet of surface. A mesh
    // with no triangles passes.
    if (count != 2) return false;
  }
  return true;
}

struct MeshCase {
  PrimitiveMesh mesh;
  // Full extents at scale 1, not half extents.
  Vec3 size;
  bool solid;
  float volume;  // at scale 1, 0 for flat ones
};

class Primitives : public ::testing::TestWithParam<MeshCase> {};

TEST_P(Primitives, HaveTheirSizeAndFaceOutwards) {
  const MeshCase& c = GetParam();
  const MeshData m = BuildPrimitive(c.mesh);
  const Bounds b = BoundsOf(m, Vec3{1.f}, 0.06f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(b.hi[axis] - b.lo[axis], c.size[axis], 0.01f) << "axis " << axis;
    EXPECT_NEAR(b.hi[axis] + b.lo[axis], 0.f, 0.01f) << "centred on axis " << axis;
    EXPECT_NEAR(2.f * PrimitiveHalfExtents(c.mesh)[axis], c.size[axis], 0.01f) << "the box the renderer keeps, axis " << axis;
  }
  if (c.solid) {
    EXPECT_TRUE(Closed(m));
    // Flat facets cut inside a curved surface, so round solids fall a little short of their
    // formula. The sphere's 0.524 may be off by 0.031.
    EXPECT_NEAR(SignedVolume(m, Vec3{1.f}, 0.06f), c.volume, c.volume * 0.06f);
  }
  // Each triangle's winding agrees with the normals at its corners.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& bb = m.vertices[m.indices[i + 1]];
    const MeshVertex& cc = m.vertices[m.indices[i + 2]];
    const Vec3 pa = BevelledPosition(a, Vec3{1.f}, 0.06f), pb = BevelledPosition(bb, Vec3{1.f}, 0.06f),
               pc = BevelledPosition(cc, Vec3{1.f}, 0.06f);
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    if (glm::length(face) < 1e-7f) continue;  // a pole
    EXPECT_GT(glm::dot(face, a.normal + bb.normal + cc.normal), 0.f) << "triangle " << i / 3;
  }
}

constexpr float kPi = 3.14159265f;
// The volumes follow from the sizes. The cube loses about 0.02 to its bevel. The capsule is a
// cylinder of height 1 between two half spheres of radius 0.5, about 1.31. The torus has a ring
// radius of 0.35 and a tube radius of 0.15, which gives the width 2 * (0.35 + 0.15) = 1 and the
// height 0.3.
INSTANTIATE_TEST_SUITE_P(
    Meshes, Primitives,
    ::testing::Values(MeshCase{PrimitiveMesh::Cube, {1, 1, 1}, true, 1.f - 0.02f},
                      MeshCase{PrimitiveMesh::Sphere, {1, 1, 1}, true, 4.f / 3.f * kPi * 0.125f},
                      MeshCase{PrimitiveMesh::Capsule, {1, 2, 1}, true, kPi * 0.25f * 1.f + 4.f / 3.f * kPi * 0.125f},
                      MeshCase{PrimitiveMesh::Cylinder, {1, 2, 1}, true, kPi * 0.25f * 2.f},
                      MeshCase{PrimitiveMesh::Plane, {10, 0, 10}, false, 0.f},
                      MeshCase{PrimitiveMesh::Quad, {1, 1, 0}, false, 0.f},
                      MeshCase{PrimitiveMesh::Torus, {1, 0.3f, 1}, true, 2.f * kPi * kPi * 0.35f * 0.15f * 0.15f}));

TEST(Welding, KeepsEveryTriangleAndShadesEachCornerOnce) {
  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    const MeshData raw = BuildUnwelded(static_cast<PrimitiveMesh>(i));
    const MeshData welded = BuildPrimitive(static_cast<PrimitiveMesh>(i));
    ASSERT_EQ(welded.indices.size(), raw.indices.size()) << i;
    // Compares corner by corner through the indices, so welding may renumber vertices but must
    // keep the order of the triangles and merge only vertices that are exactly equal.
    for (size_t k = 0; k < raw.indices.size(); ++k) {
      const MeshVertex& a = raw.vertices[raw.indices[k]];
      const MeshVertex& b = welded.vertices[welded.indices[k]];
      EXPECT_EQ(a.position, b.position);
      EXPECT_EQ(a.normal, b.normal);
      EXPECT_EQ(a.bevel, b.bevel);
    }
    EXPECT_LE(welded.vertices.size(), raw.vertices.size());
  }
  EXPECT_EQ(BuildPrimitive(PrimitiveMesh::Cube).vertices.size(), 24u) << "four corners a face, shared by edges and corners";
}

TEST(BevelledCube, KeepsTheSameBevelInWorldUnitsWhateverTheScale) {
  const MeshData m = BuildBevelledCube();
  for (Vec3 scale : {Vec3{1.f, 0.2f, 1.f}, Vec3{3.f, 1.f, 0.5f}}) {
    const float r = 0.05f;
    const Bounds b = BoundsOf(m, scale, r);
    EXPECT_NEAR(b.hi.x - b.lo.x, scale.x, 1e-4f) << "the bevel rounds edges and leaves the size";
    EXPECT_NEAR(b.hi.y - b.lo.y, scale.y, 1e-4f);
    // A vertex on the top face's rim sits exactly the radius in from the side, in world units.
    for (const MeshVertex& v : m.vertices) {
      if (v.normal.y < 0.5f || v.position.x < 0.f) continue;
      EXPECT_NEAR((v.position.x - BevelledPosition(v, scale, r).x) * scale.x, r, 1e-5f);
    }
  }
  EXPECT_FALSE(m.normalsFollowScale);
  EXPECT_TRUE(BuildSphere(8, 8).normalsFollowScale);
}

// What a zoomed-out view draws for a cube: the same outline, a whole box, its faces lit as the
// cube's flat faces are.
TEST(PlainBox, IsTheCubesOutlineAsAClosedBoxOfTwelveTriangles) {
  const MeshData box = BuildPlainBox();
  EXPECT_EQ(box.indices.size(), 36u);
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_TRUE(Closed(box));
  const Vec3 tile{1.f, 0.2f, 1.f};
  // The full 1 * 0.2 * 1 = 0.2 is expected although a radius of 0.06 is passed in: this mesh must
  // not respond to the bevel.
  EXPECT_NEAR(SignedVolume(box, tile, 0.06f), 0.2f, 1e-5f) << "whole and facing out, whatever the bevel asked";
  const Bounds b = BoundsOf(box, tile, 0.06f), cube = BoundsOf(BuildBevelledCube(), tile, 0.06f);
  EXPECT_EQ(b.lo, cube.lo);
  EXPECT_EQ(b.hi, cube.hi);
  for (size_t i = 0; i < box.indices.size(); i += 3) {
    const MeshVertex& a = box.vertices[box.indices[i]];
    const Vec3 face = glm::cross(box.vertices[box.indices[i + 1]].position - a.position,
                                 box.vertices[box.indices[i + 2]].position - a.position);
    EXPECT_GT(glm::dot(face, a.normal), 0.f) << "triangle " << i / 3;
  }
  EXPECT_FALSE(box.normalsFollowScale);
}

}  // namespace
}  // namespace tf::platform::test
#endif
