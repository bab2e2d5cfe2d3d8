#pragma once
// A pressure plate: completed while a rock stands on it. The plate holds the rock (as its child,
// made immovably heavy) and never shrinks; its condition sinks it once all plates are completed.
#include "game/tiles/single_tile.h"

namespace tf {

class InteractableTile : public SingleTile {
  TF_COMPONENT(InteractableTile)

 public:
  static constexpr float kSinkDepth = 0.2f;
  static constexpr float kSinkDuration = 0.2f;
  static constexpr float kSinkDelay = 0.25f;

  bool interactionCompleted = false;

  void Awake() override;
  void Update() override;
  // Sinks the plate and the rock it holds.
  void Interacted();

 private:
  void Hold(RockEntity& rock);
  // The rock held last, once it is off the plate, is no longer the plate's child.
  void LetGoOfRockThatLeft(const RockEntity* onPlate);

  Handle<RockEntity> _heldRock;
};

}  // namespace tf
