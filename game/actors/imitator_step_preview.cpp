#include "game/actors/imitator_step_preview.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player_movement.h"
#include "game/common/grid_axes.h"
#include "game/input/swipes.h"
#include "game/rocks/rock_entity.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/tiles/single_tile.h"

namespace tf {

TF_REGISTER_COMPONENT(ImitatorStepPreview) {
  type.Field("stepColor", &ImitatorStepPreview::stepColor)
      .Field("refusedColor", &ImitatorStepPreview::refusedColor)
      .Field("height", &ImitatorStepPreview::height)
      .Field("imitatorMovement", &ImitatorStepPreview::imitatorMovement);
}

namespace {
constexpr float kMarkerLift = 0.02f;  // over the feet, so the marker is not hidden in the ground
}  // namespace

void ImitatorStepPreview::Start() {
  if (!imitatorMovement) imitatorMovement = GetObject().GetComponentInParent<ImitatorMovement>();
  _look = GetObject().GetComponent<MeshRenderer>();
  Show(Shown::NOTHING, Vec3{0.f});
}

// Late in the frame, after this frame's moves have begun.
void ImitatorStepPreview::LateUpdate() {
  ImitatorMovement* movement = imitatorMovement.Get();
  Vec3 from{0.f};
  MoveAxes axis = MoveAxes::NONE;
  if (!movement || !NextStep(*movement, from, axis)) {
    if (_shown != Shown::NOTHING) Show(Shown::NOTHING, from);
    return;
  }
  Object* tile = nullptr;
  const bool allowed = StepAllowed(*movement, from, axis, tile);
  // On the tile's top face; without a tile, where the imitator's feet would be.
  Vec3 at = from + GridAxes::Vector(axis, "axis") + Vec3{0.f, kMarkerLift, 0.f};
  if (tile) at = tile->GetTransform().Position() + Vec3{0.f, height, 0.f};
  _target = allowed ? tile : nullptr;
  Show(allowed ? Shown::STEP : Shown::REFUSED, at);
}

bool ImitatorStepPreview::NextStep(const ImitatorMovement& movement, Vec3& from, MoveAxes& axis) const {
  if (!Swipes::longPressOn || !PlayerMovement::playerCanMove || !movement.Imitating()) return false;
  axis = GridAxes::FromSwipe(Swipes::currentlyEndedDirection);
  if (axis == MoveAxes::NONE) return false;
  from = movement.CurrentTilePoint();
  const Object* heading = movement.currentlyWalking ? movement.nextTileTarget.Get() : nullptr;
  if (heading) {
    const Vec3 t = heading->GetTransform().Position();
    from = {t.x, from.y, t.z};
  }
  return true;
}

bool ImitatorStepPreview::StepAllowed(const ImitatorMovement& movement, const Vec3& from, MoveAxes axis, Object*& tile) {
  World& world = GetWorld();
  const Vec3 along = GridAxes::Vector(axis, "axis");
  // The movement's sensing sits on the imitator and its children: each ray is cast from where
  // that part will be when the imitator stands on the step's first tile.
  const Vec3 shift = from - movement.GetTransform().Position();
  tile = nullptr;
  if (const TileMonitor* tiles = movement.tileMonitor.Get()) {
    const Vec3 origin = tiles->GetTransform().Position() + shift - Vec3{0.f, TileMonitor::kRayDrop, 0.f};
    if (Physics::Raycast(world, origin, along, TileMonitor::rayLength, uint32_t(tiles->tileMask), _hit)) {
      Object* hit = _hit.GetObject();
      const SingleTile* single = hit ? hit->GetComponent<SingleTile>() : nullptr;
      if (single && !single->hasImitator) tile = hit;
    }
  }
  bool allowed = tile != nullptr;
  if (const RockChecker* rocks = movement.rockChecker.Get()) {
    const Vec3 origin = rocks->GetTransform().Position() + shift;
    if (Physics::Raycast(world, origin, along, ObstacleMonitor::kRayLength, uint32_t(rocks->_rockLayer), _hit)) {
      // A rock in the way: the step is the push, taken when the rock can slide on.
      Object* hit = _hit.GetObject();
      RockEntity* rock = hit ? hit->GetComponent<RockEntity>() : nullptr;
      allowed = rock && rock->WouldSlide(along, rocks->_tileMask);
    }
  }
  if (const NpcChecker* npcs = movement.npcChecker.Get()) {
    const Vec3 origin = npcs->GetTransform().Position() + shift;
    if (Physics::Raycast(world, origin, along, ObstacleMonitor::kRayLength, uint32_t(npcs->_npcOrPlayerLayer), _hit)) {
      allowed = false;
    }
  }
  return allowed;
}

void ImitatorStepPreview::Show(Shown shown, const Vec3& at) {
  _shown = shown;
  if (shown == Shown::NOTHING) _target.Reset();
  MeshRenderer* look = _look.Get();
  if (!look) return;
  look->SetEnabled(shown != Shown::NOTHING);
  if (shown == Shown::NOTHING) return;
  look->color = shown == Shown::STEP ? stepColor : refusedColor;
  GetTransform().SetPosition(at);
}

}  // namespace tf
