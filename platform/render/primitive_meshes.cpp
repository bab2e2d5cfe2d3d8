#include "platform/render/primitive_meshes.h"

#include <cmath>
#include <map>
#include <tuple>

namespace tf::platform {

namespace {
constexpr float kPi = 3.14159265358979f;

Vec3 Axis(int a, float s) {
  Vec3 v{0.f};
  v[a] = s;
  return v;
}

// Adds a triangle wound so that its face looks along the vertices' average normal (checked with
// a sample bevel, since an edge strip is flat before its bevel is applied).
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 scale{1.f};
  const Vec3 pa = BevelledPosition(m.vertices[a], scale, 0.1f);
  const Vec3 pb = BevelledPosition(m.vertices[b], scale, 0.1f);
  const Vec3 pc = BevelledPosition(m.vertices[c], scale, 0.1f);
  const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0.f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

uint32_t AddVertex(MeshData& m, Vec3 position, Vec3 normal, Vec3 bevel = Vec3{0.f}) {
  m.vertices.push_back({position, normal, bevel});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// The corner of the unit cube with these signs, and the bevel that pulls it in on every axis but
// the one kept: the vertex then lies on the face across that axis.
MeshVertex CubeVertex(Vec3 signs, int keptAxis) {
  MeshVertex v;
  v.position = signs * 0.5f;
  for (int k = 0; k < 3; ++k) v.bevel[k] = k == keptAxis ? 0.f : -signs[k];
  v.normal = Axis(keptAxis, signs[keptAxis]);
  return v;
}

uint32_t Push(MeshData& m, const MeshVertex& v) {
  m.vertices.push_back(v);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddCubeFaces(MeshData& m) {
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.f, 1.f}) {
      const int u = (a + 1) % 3, v = (a + 2) % 3;
      uint32_t ids[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        Vec3 signs{0.f};
        signs[a] = s;
        signs[u] = su[i];
        signs[v] = sv[i];
        ids[i] = Push(m, CubeVertex(signs, a));
      }
      AddQuad(m, ids[0], ids[1], ids[2], ids[3]);
    }
  }
}

// Each edge strip joins two faces; its two sides carry their face's normal, so the light rolls
// over the edge as over a rounded one.
void AddCubeEdges(MeshData& m) {
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      const int c = 3 - a - b;
      for (float sa : {-1.f, 1.f}) {
        for (float sb : {-1.f, 1.f}) {
          uint32_t ids[4];
          int n = 0;
          // Around the strip: along c on face a's side, then back on face b's.
          const float along[2][2] = {{-1.f, 1.f}, {1.f, -1.f}};
          for (int side = 0; side < 2; ++side) {
            for (float sc : along[side]) {
              Vec3 signs{0.f};
              signs[a] = sa;
              signs[b] = sb;
              signs[c] = sc;
              ids[n++] = Push(m, CubeVertex(signs, side == 0 ? a : b));
            }
          }
          AddQuad(m, ids[0], ids[1], ids[2], ids[3]);
        }
      }
    }
  }
}

void AddCubeCorners(MeshData& m) {
  for (float sx : {-1.f, 1.f}) {
    for (float sy : {-1.f, 1.f}) {
      for (float sz : {-1.f, 1.f}) {
        const Vec3 signs{sx, sy, sz};
        AddTriangle(m, Push(m, CubeVertex(signs, 0)), Push(m, CubeVertex(signs, 1)), Push(m, CubeVertex(signs, 2)));
      }
    }
  }
}

// A ring of the sphere or a cap at latitude `phi` (0 at the top), radius 0.5, centred at `centreY`.
void AddLatitudeRing(MeshData& m, int segments, float phi, float centreY) {
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2.f * kPi * float(s) / float(segments);
    const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
    AddVertex(m, n * 0.5f + Vec3{0.f, centreY, 0.f}, n);
  }
}

void StitchRings(MeshData& m, uint32_t first, int rows, int segments) {
  const uint32_t stride = uint32_t(segments) + 1;
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + uint32_t(r) * stride + uint32_t(s);
      AddQuad(m, a, a + 1, a + 1 + stride, a + stride);
    }
  }
}

void AddDisc(MeshData& m, int segments, float y, float sign) {
  const Vec3 n{0.f, sign, 0.f};
  const uint32_t centre = AddVertex(m, Vec3{0.f, y, 0.f}, n);
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2.f * kPi * float(s) / float(segments);
    AddVertex(m, Vec3{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, n);
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s));
}
// Merges vertices that are the same in every attribute, so each is shaded once per instance (the
// cube's edges and corners reuse its faces' corners: 24 vertices instead of 96).
MeshData Welded(MeshData m) {
  using Key = std::tuple<float, float, float, float, float, float, float, float, float>;
  std::map<Key, uint32_t> seen;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> remap(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const MeshVertex& v = m.vertices[i];
    const Key key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.bevel.x, v.bevel.y, v.bevel.z};
    auto [it, added] = seen.emplace(key, uint32_t(vertices.size()));
    if (added) vertices.push_back(v);
    remap[i] = it->second;
  }
  for (uint32_t& index : m.indices) index = remap[index];
  m.vertices = std::move(vertices);
  return m;
}
}  // namespace

Vec3 BevelledPosition(const MeshVertex& v, Vec3 scale, float radius) {
  const Vec3 safe = glm::max(glm::abs(scale), Vec3{1e-4f});
  return v.position + v.bevel * (radius / safe);
}

MeshData BuildBevelledCube() {
  MeshData m;
  m.normalsFollowScale = false;
  AddCubeFaces(m);
  AddCubeEdges(m);
  AddCubeCorners(m);
  return m;
}

MeshData BuildPlainBox() {
  MeshData m = BuildBevelledCube();
  m.indices.resize(36);  // the faces come first
  for (MeshVertex& v : m.vertices) v.bevel = Vec3{0.f};
  return Welded(std::move(m));
}

MeshData BuildSphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) AddLatitudeRing(m, segments, kPi * float(r) / float(rings), 0.f);
  StitchRings(m, 0, rings, segments);
  return m;
}

MeshData BuildCylinder(int segments, float halfHeight, bool rounded) {
  MeshData m;
  const int capRings = 6;
  const float straight = rounded ? std::max(0.f, halfHeight - 0.5f) : halfHeight;
  if (rounded) {
    // Top cap, the straight side (two rings at the equator heights), bottom cap: one strip.
    for (int r = 0; r <= capRings; ++r) AddLatitudeRing(m, segments, 0.5f * kPi * float(r) / float(capRings), straight);
    for (int r = 0; r <= capRings; ++r) {
      AddLatitudeRing(m, segments, 0.5f * kPi + 0.5f * kPi * float(r) / float(capRings), -straight);
    }
    StitchRings(m, 0, 2 * capRings + 1, segments);
    return m;
  }
  AddLatitudeRing(m, segments, 0.5f * kPi, straight);
  AddLatitudeRing(m, segments, 0.5f * kPi, -straight);
  StitchRings(m, 0, 1, segments);
  AddDisc(m, segments, straight, 1.f);
  AddDisc(m, segments, -straight, -1.f);
  return m;
}

MeshData BuildTorus(int rings, int segments, float major, float minor) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float u = 2.f * kPi * float(r) / float(rings);
    const Vec3 centre{major * std::cos(u), 0.f, major * std::sin(u)};
    for (int s = 0; s <= segments; ++s) {
      const float v = 2.f * kPi * float(s) / float(segments);
      const Vec3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
      AddVertex(m, centre + n * minor, n);
    }
  }
  StitchRings(m, 0, rings, segments);
  return m;
}

MeshData BuildPlane(float size, Vec3 normal) {
  MeshData m;
  const float h = size * 0.5f;
  // Two axes across the face (the planes made here never look along x).
  const Vec3 u{1.f, 0.f, 0.f};
  const Vec3 v = glm::cross(normal, u);
  const uint32_t a = AddVertex(m, (-u - v) * h, normal);
  const uint32_t b = AddVertex(m, (u - v) * h, normal);
  const uint32_t c = AddVertex(m, (u + v) * h, normal);
  const uint32_t d = AddVertex(m, (-u + v) * h, normal);
  AddQuad(m, a, b, c, d);
  return m;
}

Vec3 PrimitiveHalfExtents(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder:
      return {0.5f, 1.f, 0.5f};
    case PrimitiveMesh::Plane:
      return {5.f, 0.f, 5.f};
    case PrimitiveMesh::Quad:
      return {0.5f, 0.5f, 0.f};
    case PrimitiveMesh::Torus:
      return {0.5f, 0.15f, 0.5f};
    case PrimitiveMesh::Cube:
    case PrimitiveMesh::Sphere:
      break;
  }
  return Vec3{0.5f};
}

MeshData BuildPrimitive(PrimitiveMesh mesh) { return Welded(BuildUnwelded(mesh)); }

MeshData BuildUnwelded(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Cube:
      return BuildBevelledCube();
    case PrimitiveMesh::Sphere:
      return BuildSphere(16, 24);
    case PrimitiveMesh::Capsule:
      return BuildCylinder(24, 1.f, true);
    case PrimitiveMesh::Cylinder:
      return BuildCylinder(24, 1.f, false);
    case PrimitiveMesh::Plane:
      return BuildPlane(10.f, Vec3{0, 1, 0});
    case PrimitiveMesh::Quad:
      return BuildPlane(1.f, Vec3{0, 0, -1});
    case PrimitiveMesh::Torus:
      return BuildTorus(32, 12, 0.35f, 0.15f);
  }
  return BuildBevelledCube();
}

}  // namespace tf::platform
