#include "game/solver/level_state.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_ids.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_manager.h"
#include "game/actors/actor_movement.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player_movement.h"
#include "game/common/interfaces.h"
#include "game/rocks/magnet.h"
#include "game/flow/game_manager.h"
#include "game/input/swipes.h"
#include "game/rocks/rock_entity.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_manager.h"
#include "game/undo/undo_move_data.h"

namespace tf {

namespace {

// Tenths of a unit: every resting place of the grid is a clean multiple, and float noise of a
// walk never crosses half a tenth.
long Tenths(float v) { return std::lround(v * 10.f); }

void AppendPlace(std::string& out, const Vec3& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %ld,%ld,%ld", Tenths(p.x), Tenths(p.y), Tenths(p.z));
  out += buf;
}

// Objects whose part of the state an actor, rock or tile already tells (their children too).
bool ToldByItsOwner(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent()) {
    if (p->GetComponent<ActorMovement>() || p->GetComponent<RockEntity>() || p->GetComponent<ITile>()) return true;
  }
  return false;
}

bool Live(const Object* o) { return o && !o->DestroyPending(); }

// Moved for ever by a motion on itself (a turning square) or on one of its children (a gate's
// range, which bobs the platform with the gate on it).
bool MovesForEver(const Object& o) {
  if (o.GetComponent<IAmbientMotion>()) return true;
  for (const Object* child : o.Children()) {
    const auto* motion = child ? child->GetComponent<IAmbientMotion>() : nullptr;
    if (motion && motion->MovesItsParent()) return true;
  }
  return false;
}

// Part of something that moves for ever by design (a turning square, a bobbing gate).
bool Ambient(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent()) {
    if (MovesForEver(*p)) return true;
  }
  return false;
}

// Motion of a solid object (something with a collider at or above it) that does not move for
// ever is gameplay: tiles growing and shrinking, actors walking, a bridge falling into place, a
// tile carried along its path. Interface fades and the camera are not.
bool GameplayTarget(const Object& target) {
  if (Ambient(target)) return false;  // it or what it sits on moves for ever
  for (const Object* o = &target; o; o = o->Parent()) {
    if (o->GetComponent<Collider>()) return true;
  }
  return false;
}

// A routine's owner counts as its object does; a magnet's pull held up waits for something else
// to move first.
bool GameplayOwner(const Component& owner) {
  if (const auto* rock = dynamic_cast<const RockEntity*>(&owner); rock && !rock->IsMoving()) return false;
  return GameplayTarget(owner.GetObject());
}

bool GameplayMoves(World& world) {
  return world.Routines().CountRunning(GameplayOwner) > 0 ||
         world.GetModule<TweenManager>().CountMoving(GameplayTarget) > 0;
}

}  // namespace

std::string LevelStateKey(World& world) {
  SceneIds& ids = world.GetModule<SceneIds>();
  std::string key;
  key.reserve(2048);
  const GameManager* manager = world.FindObjectOfType<GameManager>();
  key += manager && manager->levelFinished ? "F1" : "F0";
  key += PlayerMovement::playerCanMove ? " M1" : " M0";
  // A refused swipe stays pending and is carried out once its way opens.
  if (Swipes::SwipeAwaitsItsMove()) key += " S" + std::to_string(static_cast<int>(Swipes::currentlyEndedDirection));
  if (auto points = std::dynamic_pointer_cast<UndoMoveData>(world.GetModule<AssetLibrary>().Find("UndoPoints"))) {
    key += " U" + std::to_string(points->UndoPoints);
  }
  if (const UndoManager* undo = UndoManager::Instance()) {
    // Refused for now or for good is the same to a search at rest: nothing is under way then.
    UndoReadiness readiness = undo->LatestStepReadiness();
    if (readiness == UndoReadiness::MOVED_ON) readiness = UndoReadiness::STILL_MOVING;
    key += " L" + std::to_string(static_cast<int>(readiness));
    for (const UndoBase* base : world.FindObjectsOfType<UndoBase>(true)) {
      if (undo->ChangedInLatestStep(*base)) key += " " + ids.IdOf(&base->GetObject());
    }
  }
  for (const Object* o : world.Objects()) {
    if (!Live(o) || !o->ActiveInHierarchy()) continue;
    if (const auto* actor = o->GetComponent<ActorMovement>()) {
      key += "\nA " + ids.IdOf(o);
      AppendPlace(key, o->GetTransform().Position());
      if (const auto* twin = dynamic_cast<const ImitatorMovement*>(actor)) {
        key += twin->imitatePlayerMovement ? " on" : " off";
        key += twin->movementAllowed ? "" : " held";
      }
    } else if (const auto* rock = o->GetComponent<RockEntity>()) {
      key += "\nR " + ids.IdOf(o);
      AppendPlace(key, o->GetTransform().Position());
      // A pull held up goes on once the way opens, and keeps the rock from being pushed.
      if (rock->IsPulled()) key += " pulled";
    } else if (const auto* tile = o->GetComponent<ITile>()) {
      const bool present = o->GetTransform().LossyScale().y > 0.5f;
      key += "\nT " + ids.IdOf(o) + (present ? " up " : " gone ") + std::to_string(o->Layer()) + " " +
             std::to_string(static_cast<int>(tile->GetTileType()));
    } else if (const auto* collider = o->GetComponent<Collider>(); collider && !ToldByItsOwner(*o) && !Ambient(*o)) {
      key += "\nO " + ids.IdOf(o) + " " + std::to_string(o->Layer()) + (collider->Enabled() ? " on" : " off");
      AppendPlace(key, o->GetTransform().Position());
      AppendPlace(key, o->GetTransform().EulerAngles() * 0.1f);
    }
    // A magnet switched on may pull only frames later; its switch is part of the state.
    if (const auto* magnet = o->GetComponent<Magnet>()) key += "\nG " + ids.IdOf(o) + (magnet->isEnabled ? " on" : " off");
    std::vector<IUnusualAction*> conditions;
    o->GetComponents<IUnusualAction>(conditions);
    for (const IUnusualAction* c : conditions) {
      if (c->Activated()) key += "\nC " + ids.IdOf(o);
    }
  }
  return key;
}

std::string LevelStateHash(std::string_view key) {
  uint64_t h = 1469598103934665603ull;
  for (const char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

namespace {
bool ActorIsStill(const ActorMovement& actor) {
  if (actor.currentlyWalking || actor.MoveRunning()) return false;
  const ActorRotator* rotator = actor.actorRotator.Get();
  return !rotator || !rotator->actorRotating;
}
}  // namespace

bool LevelIsQuiet(World& world) {
  for (const Object* o : world.Objects()) {
    if (!Live(o) || !o->ActiveInHierarchy()) continue;
    if (const auto* actor = o->GetComponent<ActorMovement>()) {
      if (!ActorIsStill(*actor)) return false;
    } else if (const auto* rock = o->GetComponent<RockEntity>(); rock && rock->IsMoving()) {
      return false;
    }
  }
  return !GameplayMoves(world);
}

bool LevelQuietWatch::Quiet(World& world) {
  if (world.Objects().size() != _objectCount) {
    _objectCount = world.Objects().size();
    _actors.clear();
    _rocks.clear();
    for (ActorMovement* actor : world.FindObjectsOfType<ActorMovement>(true)) _actors.emplace_back(actor);
    for (RockEntity* rock : world.FindObjectsOfType<RockEntity>(true)) _rocks.emplace_back(rock);
  }
  for (const auto& handle : _actors) {
    const ActorMovement* actor = handle.Get();
    if (actor && actor->GetObject().ActiveInHierarchy() && !ActorIsStill(*actor)) return false;
  }
  for (const auto& handle : _rocks) {
    const RockEntity* rock = handle.Get();
    if (rock && rock->GetObject().ActiveInHierarchy() && rock->IsMoving()) return false;
  }
  return !GameplayMoves(world);
}

bool LevelIsFinished(World& world) {
  const GameManager* manager = world.FindObjectOfType<GameManager>();
  return manager && manager->levelFinished;
}

bool PlayerMayAct() { return PlayerMovement::playerCanMove; }

}  // namespace tf
