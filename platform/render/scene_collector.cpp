/*
 * Turns the world's objects into the lists a renderer draws from. Collect empties the previous
 * frame's lists, scans each active object once and lets what it carries decide its branch: a
 * particle system comes before a character, and a character before a plain mesh. Figures and
 * meshes both become MeshInstances through MakeInstance and are sorted into opaque or transparent
 * lists by Add. The particle field moves only after the walk, when its systems and their colours
 * are all known. The ground mask is read before the walk because placing a figure depends on it.
 */
#include "platform/render/scene_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/data/project.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"

namespace tf::platform {

// Clearing a vector keeps its capacity, so a list refilled every frame stops allocating once it
// has grown to its usual size.
void SceneDrawList::Clear() {
  for (auto& v : opaque) v.clear();
  for (auto& v : transparent) v.clear();
  shadows.clear();
  points.clear();
}

size_t SceneDrawList::InstanceCount() const {
  size_t n = 0;
  for (const auto& v : opaque) n += v.size();
  for (const auto& v : transparent) n += v.size();
  return n;
}

// The scale is the length of each of the matrix's three axis columns, so rotation drops out of it
// and it is never negative.
MeshInstance MakeInstance(PrimitiveMesh mesh, const Mat4& model, Color color, float bevel) {
  MeshInstance m;
  m.model = model;
  m.color = color;
  const Vec3 scale{glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))};
  const float thinnest = std::min(scale.x, std::min(scale.y, scale.z));
  // The cap stops bevels from opposite sides meeting. A 1 x 0.2 x 1 tile asked for 0.06 gets
  // min(0.06, 0.25 * 0.2) = 0.05; a unit cube keeps 0.06.
  m.shape = Vec4(scale, mesh == PrimitiveMesh::Cube ? std::min(bevel, 0.25f * thinnest) : 0.f);
  return m;
}

namespace {
// The static_casts in Scan rely on this test. A component without type information matches
// nothing.
template <class T>
bool Is(const Component& c) {
  const TypeInfo* t = c.Type();
  return t && t->IsA(T::StaticType());
}

// Alpha decides the pass: 0 or less is dropped, anything below 1 is blended, and 1 or more is
// drawn solid. The slot in the array is the mesh's index, which the renderer uses again to pick
// the geometry.
void Add(SceneDrawList& out, PrimitiveMesh mesh, const MeshInstance& instance) {
  if (instance.color.a <= 0.f) return;
  auto& list = instance.color.a < 1.f ? out.transparent : out.opaque;
  list[static_cast<size_t>(MeshIndex(mesh))].push_back(instance);
}
}  // namespace

// The first of each kind on the object, switched on or not: a switched-off part still says what
// the object is (a disabled particle system's renderer is its colour, not a cube).
SceneCollector::Found SceneCollector::Scan(const Object& o) {
  Found f;
  for (const auto& owned : o.Components()) {
    Component& c = *owned;
    if (!c.Alive()) continue;
    if (!f.mesh && Is<MeshRenderer>(c)) f.mesh = static_cast<MeshRenderer*>(&c);
    else if (!f.animator && Is<Animator>(c)) f.animator = static_cast<Animator*>(&c);
    else if (!f.particles && Is<ParticleSystem>(c)) f.particles = static_cast<ParticleSystem*>(&c);
    else if (!f.canvas && Is<Canvas>(c)) f.canvas = static_cast<Canvas*>(&c);
  }
  return f;
}

void SceneCollector::Collect(World& world, SceneDrawList& out, float particleStep) {
  out.Clear();
  _canvases.clear();
  _systems.clear();
  _systemColors.clear();
  _groundMask = CurrentProject().groundMask;
  for (Object* o : world.Objects()) {
    if (!o || o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    const Found f = Scan(*o);
    if (f.canvas && f.canvas->Enabled()) _canvases.push_back(f.canvas);
    const bool meshShown = f.mesh && f.mesh->Enabled();
    // A switched-off particle system still takes this branch, so its object shows nothing rather
    // than its mesh.
    if (f.particles) {
      if (f.particles->Enabled()) {
        _systems.push_back(f.particles);
        // Pushed in step with _systems: entry i of both lists must belong to the same system.
        _systemColors.push_back(f.mesh ? f.mesh->color : ParticleField::kDefaultColor);
      }
    } else if (f.animator && !f.animator->Avatar().empty()) {
      // A character shows while its renderer (if it has one) is on, animating or not.
      if (!f.mesh || meshShown) AddFigure(world, *o, *f.animator, f.mesh, out);
    } else if (meshShown) {
      AddMesh(*o, *f.mesh, out);
    }
  }
  _particles.Advance(_systems, _systemColors, particleStep);
  _particles.Collect(out.points);
}

namespace {
// The pictures the front end draws itself; other texture names are not drawn yet.
float BuiltInTexture(const std::string& name) { return name == "beam" ? 1.f : 0.f; }

// Must agree with the heights in primitive_meshes.h, since the shader maps y to y / (2 * half
// height) + 0.5: a capsule's -1 to 1 becomes 0 to 1.
float HalfHeight(PrimitiveMesh mesh) {
  return mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder ? 1.f : 0.5f;
}
}  // namespace

void SceneCollector::AddMesh(const Object& o, const MeshRenderer& r, SceneDrawList& out) const {
  MeshInstance m = MakeInstance(r.mesh, o.GetTransform().LocalToWorld(), r.color, kBevelRadius);
  m.pattern = Vec4(r.textureTiling.x, r.textureTiling.y, BuiltInTexture(r.texture), HalfHeight(r.mesh));
  Add(out, r.mesh, m);
}

// How far to move a figure vertically so that it meets the ground. The ray starts above the feet
// so that ground slightly over them is found too: with feet at y = 2 it runs from 2.3 down to 1.7,
// and a hit at 1.9 returns -0.1. No mask, no physics or no hit leaves the figure where it is.
float SceneCollector::GroundOffset(World& world, Vec3 feet) const {
  constexpr float kReach = 0.3f;
  PhysicsWorld* physics = world.FindModule<PhysicsWorld>();  // a world without colliders has none
  if (!_groundMask || !physics) return 0.f;
  RaycastHit hit;
  if (!physics->Raycast(feet + Vec3{0.f, kReach, 0.f}, Vec3{0.f, -1.f, 0.f}, 2.f * kReach, _groundMask, hit)) return 0.f;
  return hit.point.y - feet.y;
}

// The animator's state on layer 0 gives the joints, the avatar and colour give the style, and
// BuildFigure turns both into parts placed relative to the object. Each part then becomes an
// ordinary primitive instance.
void SceneCollector::AddFigure(World& w, const Object& o, const Animator& a, const MeshRenderer* r, SceneDrawList& out) {
  const AnimatorStateInfo state = a.GetCurrentStateInfo(0);
  const FigureJoints joints = JointsFor(state.Pose(), state.normalizedTime, state.Mirrored());
  const FigureStyle style = StyleForAvatar(a.Avatar(), r ? r->color : FigureStyle{}.shirt);
  _parts.clear();
  BuildFigure(joints, style, _parts);
  Mat4 world = o.GetTransform().LocalToWorld();
  world[3].y += GroundOffset(w, Vec3(world[3]));
  world[3] += Vec4(a.figureOffset, 0.f);  // after the ground test: the object's own place decides it
  const float alpha = r ? r->color.a : 1.f;
  for (const BodyPart& part : _parts) {
    Color c = part.color;
    c.a *= alpha;
    Add(out, part.mesh, MakeInstance(part.mesh, world * part.local, c, kFigureBevel));
  }
  // The shadow's size follows the length of the object's x axis and the pose's own scale, so a
  // figure shrunk to nothing leaves none. The lift of 0.004 keeps the blob from fighting the
  // ground for depth.
  const float size = glm::length(Vec3(world[0])) * std::max(joints.scale, 0.f);
  if (size > 0.f && alpha > 0.f) out.shadows.push_back({Vec3(world[3]) + Vec3{0.f, 0.004f, 0.f}, 0.34f * size, 0.38f * alpha});
}

}  // namespace tf::platform
