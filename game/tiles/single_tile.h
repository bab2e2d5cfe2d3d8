#pragma once
// A tile of the level grid. Every frame it senses what stands on it (a rock, the player, an
// imitator) with two short upward rays; it locks itself while in use by moving between the
// tile layer and the locked-tile layer; a plain tile shrinks away once an actor has walked off
// it, registering that change for undo, and grows back when the change is undone.
// Special tiles derive from it and override the set-up, per-frame, trigger and shrink hooks.
// A tile on which nothing stands rests until something changes in the cells above it or the
// tile moves: its look would find nothing again, and a large level costs what moves in it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/routine/routine.h"
#include "game/common/game_types.h"
#include "game/common/interfaces.h"
#include "engine/physics/layer_mask.h"
#include "game/common/project_layers.h"

namespace tf {

class RockEntity;
class UndoBase;

class SingleTile : public Component, public ITile {
  TF_COMPONENT(SingleTile)

 public:
  static constexpr float speed = 2.0f;
  static constexpr float duration = 1.25f;
  static constexpr float kGrowTime = 0.75f;
  static constexpr float kRayLength = 3.0f;
  static constexpr float kShrinkWait = 0.2f;
  static constexpr float kGoneScale = 0.0001f;
  // Slightly over 1 so that neighbouring tiles close every gap.
  static constexpr float kFullScale = 1.01f;
  static constexpr float kScaleTolerance = 0.01f;
  static constexpr int kTileLayer = ProjectLayers::kTileLayer;
  static constexpr int kLockedTileLayer = ProjectLayers::kLockedTileLayer;
  // The body colliders of the player and the imitators.
  static constexpr int32_t kPlayerImitatorMask = ProjectLayers::kPlayerImitatorMask;

  // ---- ITile ----
  void SetTileType(TileTypes t) override { type = t; }
  void UnlockTile() override;
  void LockTile() override;
  void UnParentFromTile() override;
  // A plain tile has no reaction of its own.
  void TriggerTile() override {}
  TileTypes GetTileType() const override { return type; }

  // ---- hooks subclasses extend (calling these first) ----
  void Awake() override;
  void Start() override;
  // Senses what stands on the tile, then rests while nothing does. A subclass that overrides
  // Update calls Sense() instead: resting skips every Update the tile would run.
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) final;
  void OnTriggerExit(Collider& other) override;
  // Shrinks the tile away; a tile that must never shrink overrides it.
  virtual Routine ScaleDown(float time);

  // The two upward looks and the lock of a plain tile in use.
  void Sense();
  // The rock standing on the tile, or null; keeps that rock's record of its tile current.
  RockEntity* CastForRock();
  void CastForPlayerOrImitator();
  // Bound in content; the single-tile undo starts ScaleUp(0.75) directly.
  void ScaleUpTile();
  Routine ScaleUp(float time);
  // The actor standing here is stepping back by an undo: its leaving takes back its arrival, so
  // the tile stays and is free again instead of shrinking away.
  void KeepWhenNextLeft() { _keepWhenNextLeft = true; }

  // ---- state read by rocks, sensing and the special tiles ----
  Handle<Object> objectOnThisTile;
  bool hasImitator = false;
  bool hasPlayer = false;
  bool hasRock = false;
  Handle<RockEntity> thisTileRockEntity;
  TileTypes type = TileTypes::SINGLE;
  Handle<Object> thisTileTransform;

  // ---- set in content (layer masks: bit n = layer n) ----
  LayerMask _rockMask = 0;
  LayerMask _playerImitatorMask = 0;

 protected:
  RaycastHit _rockHit;
  RaycastHit _imitatorOrPlayerHit;
  // The two upward looks, cast every frame, cost a walk only when something near has changed.
  RayMemo _rockRay;
  RayMemo _actorRay;
  bool _actorRayHit = false;
  // The cells both looks pass, watched while the tile rests.
  CellWatch _restWatch;
  Handle<Collider> _tileCollider;
  bool _scaleDown = true;
  Handle<UndoBase> _thisUndoBase;

 private:
  void SetColliderEnabled(bool enabled);
  // Moves the local scale from `start` to `target` at the shrink and grow rate for `time`.
  Routine ScaleTowards(Vec3 start, Vec3 target, float time);
  RoutineId _shrinking;
  bool _keepWhenNextLeft = false;
};

}  // namespace tf
