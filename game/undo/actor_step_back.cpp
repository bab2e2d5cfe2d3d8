#include "game/undo/actor_step_back.h"

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "game/actors/actor_movement.h"
#include "game/actors/ground_checker_data.h"
#include "game/tiles/single_tile.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_manager.h"

namespace tf {

namespace {
constexpr float kSameCell = 0.25f;

bool StandsOn(ActorMovement& actor, const Object& tile) {
  const GroundCheckerData* ground = actor.groundCheckerData.Get();
  if (!ground || ground->currentTileObject.Get() != &tile) return false;
  const Vec3 a = actor.GetTransform().Position();
  const Vec3 t = tile.GetTransform().Position();
  return std::fabs(a.x - t.x) < 0.5f && std::fabs(a.z - t.z) < 0.5f;
}

// One whole tile along the axis the rock goes back on.
Vec3 OneTileAlong(Vec3 away) {
  if (std::fabs(away.x) >= std::fabs(away.z)) return {away.x > 0.f ? 1.f : -1.f, 0.f, 0.f};
  return {0.f, 0.f, away.z > 0.f ? 1.f : -1.f};
}

SingleTile* TileAt(World& world, Vec3 point) {
  SingleTile* best = nullptr;
  float bestHeight = std::numeric_limits<float>::max();
  world.ForEachObjectOfType<SingleTile>([&](SingleTile& tile) {
    const Vec3 p = tile.GetTransform().Position();
    if (std::fabs(p.x - point.x) > kSameCell || std::fabs(p.z - point.z) > kSameCell) return;
    const float height = std::fabs(p.y - point.y);
    if (height < bestHeight) {
      best = &tile;
      bestHeight = height;
    }
  });
  return best;
}

// Whole, or shrunk in the step that is being taken back (so growing back with it).
bool WholeAgainAfterUndo(SingleTile& tile) {
  if (tile.GetTransform().LocalScale().y > SingleTile::kFullScale * 0.5f) return true;
  const UndoBase* undo = tile.GetObject().GetComponent<UndoBase>();
  const UndoManager* manager = UndoManager::Instance();
  return undo && manager && manager->ChangedInLatestStep(*undo);
}
}  // namespace

bool PlanActorStepBacks(World& world, Object& rockHome, Vec3 away, std::vector<ActorStepBack>& out) {
  SingleTile* from = rockHome.GetComponent<SingleTile>();
  const Vec3 behind = rockHome.GetTransform().Position() + OneTileAlong(away);
  bool possible = true;
  world.ForEachObjectOfType<ActorMovement>([&](ActorMovement& actor) {
    if (!possible || !StandsOn(actor, rockHome)) return;
    SingleTile* to = TileAt(world, behind);
    if (!from || !to || to->hasRock || to->hasPlayer || to->hasImitator || !WholeAgainAfterUndo(*to)) {
      possible = false;
      return;
    }
    out.push_back({&actor, from, to});
  });
  return possible;
}

void StartActorStepBack(const ActorStepBack& step, float seconds) {
  ActorMovement* actor = step.actor.Get();
  SingleTile* from = step.from.Get();
  SingleTile* to = step.to.Get();
  if (!actor || !from || !to) return;
  // Leaving by undo takes the arrival back: the tile is free again, not stepped off.
  from->KeepWhenNextLeft();
  Object& self = actor->GetObject();
  self.SetParent(nullptr, true);
  actor->currentlyWalking = true;
  const Vec3 here = self.GetTransform().Position();
  const Vec3 tile = to->GetTransform().Position();
  // Ended sooner, the step would let a move start towards the tile the rock is still sliding
  // onto, which neither the rock checker (the rock is out of its reach) nor the tile (free once
  // left) would refuse.
  const float duration = seconds > 0.f && std::isfinite(seconds) ? seconds : 0.f;
  const Vec3 point(tile.x, here.y, tile.z);
  actor->PushOrWalk(false);  // the walk animation, facing the rock as it goes
  Handle<ActorMovement> walker(actor);
  Handle<SingleTile> target(to);
  Tweens::Move(actor->GetWorld(), self, point, duration)
      .SetEase(Ease::Linear)
      .SetLink(*actor)
      // Kept up while the step lasts: the player's input switch going off clears it.
      .OnUpdate([walker] {
        if (ActorMovement* a = walker.Get()) a->currentlyWalking = true;
      })
      // Two handles only, so the callback fits in place (an undo allocates nothing): the end
      // point is the tile's centre at the height the step kept.
      .OnComplete([walker, target] {
        ActorMovement* a = walker.Get();
        SingleTile* t = target.Get();
        if (!a) return;
        const Vec3 at = a->GetTransform().Position();
        const Vec3 centre = t ? t->GetTransform().Position() : at;
        a->SnapToTileCenter(Vec3(centre.x, at.y, centre.z));  // there already; ends the walk animation
        if (t) {
          a->GetObject().SetParent(&t->GetObject(), true);
          if (GroundCheckerData* ground = a->groundCheckerData.Get()) {
            ground->currentTileObject.Reset(&t->GetObject());
            ground->tile.Reset(t);
          }
        }
        // Not ClearMovement: a swipe made meanwhile stays pending and is carried out next.
        a->currentlyWalking = false;
      });
}

}  // namespace tf
