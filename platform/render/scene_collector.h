#pragma once
// One walk over the world per frame that finds what the front end draws: mesh renderers as
// instances grouped by primitive mesh (so the draw calls do not grow with the level), figures
// for characters with their blob shadows, particle systems and the user-interface canvases.
//
// A character is an object with an enabled Animator whose avatar is set (see figure.h); a
// MeshRenderer on the same object gives the figure its colour instead of drawing a mesh (and
// hides it while switched off). A
// figure stands on the ground below it (the first collider on one of the project's
// "groundLayers" within 0.3 units under or over its origin), or at its origin when there is none.
#include <array>
#include <vector>

#include "engine/core/world.h"
#include "platform/render/figure.h"
#include "platform/render/particle_field.h"
#include "platform/render/primitive_meshes.h"

namespace tf {
class Animator;
class Canvas;
class MeshRenderer;
}  // namespace tf

namespace tf::platform {

struct MeshInstance {
  Mat4 model{1.f};
  Color color;
  Vec4 shape{1.f, 1.f, 1.f, 0.f};  // x, y, z: the world scale per axis; w: bevel radius
  // x, y: the renderer's texture tiling; z: the built-in texture (0 none, 1 "beam"); w: the
  // mesh's half height at scale 1, so that the texture runs from its bottom to its top.
  Vec4 pattern{1.f, 1.f, 0.f, 0.5f};
};

struct ShadowBlob {
  Vec3 centre{0.f};
  float radius = 0.3f;
  float alpha = 0.35f;
};

struct SceneDrawList {
  std::array<std::vector<MeshInstance>, kPrimitiveMeshCount> opaque;
  std::array<std::vector<MeshInstance>, kPrimitiveMeshCount> transparent;
  std::vector<ShadowBlob> shadows;
  std::vector<PointSprite> points;

  void Clear();
  size_t InstanceCount() const;
};

class SceneCollector {
 public:
  // Bevel of cube edges, world units (kept below a quarter of the thinnest side).
  static constexpr float kBevelRadius = 0.06f;
  static constexpr float kFigureBevel = 0.05f;

  // The walk: fills the draw list and the canvas list, and moves the particles on by
  // `particleStep` seconds (the frame's scaled time; 0 to look again without moving them).
  void Collect(World& world, SceneDrawList& out, float particleStep);
  const std::vector<Canvas*>& Canvases() const { return _canvases; }
  const ParticleField& Particles() const { return _particles; }

 private:
  struct Found {
    MeshRenderer* mesh = nullptr;
    Animator* animator = nullptr;
    ParticleSystem* particles = nullptr;
    Canvas* canvas = nullptr;
  };
  static Found Scan(const Object& o);
  void AddMesh(const Object& o, const MeshRenderer& r, SceneDrawList& out) const;
  void AddFigure(World& world, const Object& o, const Animator& a, const MeshRenderer* r, SceneDrawList& out);
  float GroundOffset(World& world, Vec3 feet) const;

  std::vector<Canvas*> _canvases;
  std::vector<ParticleSystem*> _systems;
  std::vector<Color> _systemColors;
  std::vector<BodyPart> _parts;  // scratch for one figure
  uint32_t _groundMask = 0;
  ParticleField _particles;
};

// The instance of a primitive placed by this world matrix.
MeshInstance MakeInstance(PrimitiveMesh mesh, const Mat4& model, Color color, float bevel);

}  // namespace tf::platform
