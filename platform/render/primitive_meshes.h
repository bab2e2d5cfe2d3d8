#pragma once
// The primitive meshes that MeshRenderer names, built once on the CPU.
//
// Sizes at scale 1 (what a level designer places): Cube 1 x 1 x 1 with softly bevelled edges;
// Sphere 1 across; Capsule and Cylinder 1 across and 2 tall along y; Plane 10 x 10 in x and z,
// facing up; Quad 1 x 1 in x and y, facing -z; Torus 1 across in x and z, its ring 0.3 thick.
// All are centred on their object's position.
//
// The cube's bevel keeps its width in world units whatever the object's scale (a tile scaled
// to 1 x 0.2 x 1 still shows even, rounded edges): each vertex carries, beside its corner
// position, the inward direction along which the shader moves it by the bevel radius divided
// by the object's scale on that axis.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace tf::platform {

struct MeshVertex {
  Vec3 position{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec3 bevel{0.f};  // inward, in units of the bevel radius; zero on meshes without a bevel
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  // Curved meshes take their normals through the inverse scale; the bevelled cube must not
  // (its chamfers keep a fixed 45 degrees in the world).
  bool normalsFollowScale = true;
};

inline constexpr int kPrimitiveMeshCount = 7;
inline int MeshIndex(PrimitiveMesh m) { return static_cast<int>(m); }

// Half the size of the box around the mesh at scale 1 (a bevel only pulls vertices in).
Vec3 PrimitiveHalfExtents(PrimitiveMesh mesh);

// The mesh with equal vertices merged, as the renderer uploads it.
MeshData BuildPrimitive(PrimitiveMesh mesh);
MeshData BuildUnwelded(PrimitiveMesh mesh);
MeshData BuildBevelledCube();
// The same cube without its bevel: its six faces alone (12 triangles instead of 44), drawn in
// its place where the bevel would be narrower than a pixel.
MeshData BuildPlainBox();
MeshData BuildSphere(int rings, int segments);
// A cylinder of radius 0.5 along y from -halfHeight to +halfHeight, with hemispherical caps when
// `rounded` (the capsule's half height counts the caps).
MeshData BuildCylinder(int segments, float halfHeight, bool rounded);
MeshData BuildTorus(int rings, int segments, float majorRadius, float minorRadius);
MeshData BuildPlane(float size, Vec3 normal);

// The vertex as the renderer places it: the bevel applied for this scale and radius.
Vec3 BevelledPosition(const MeshVertex& v, Vec3 scale, float radius);

}  // namespace tf::platform
