#pragma once
// Takes back a rock's latest push by sending it one tile back along its path. The actor that
// pushed stands on that tile by then: it steps back to the tile it came from, so that the undo
// never leaves anybody inside the rock.
#include <vector>

#include "game/undo/actor_step_back.h"
#include "game/undo/undo_base.h"

namespace tf {

class RockEntity;

class RockUndo : public UndoBase {
  TF_COMPONENT(RockUndo)

 public:
  static constexpr int32_t kHierarchy = 5;
  // How far off its push line a rock (or its home tile) may be and still count as on it.
  static constexpr float kOffThePush = 0.05f;

  void Awake() override;
  void Start() override;
  // Takes back the latest step when this rock was pushed in it; quietly nothing otherwise.
  void UndoLastAction() override;
  bool CheckIsUndoPossible() override { return ChangedInLatestStep() && LatestStepCanBeTakenBack(); }
  void RegisterToUndoManager() override;
  void TakeBack() override;
  // Not while the rock slides, not once it (or its home) has moved on, and not when an actor on
  // its way back has nowhere to step to.
  bool ReadyToTakeBack() override;
  // The rock, or the tile it goes back to, is no longer one tile behind it along the push (a
  // ride took one of them away); a magnet's pull still under way does not count.
  bool MovedOnSince() const override;

 private:
  // The actors standing where the rock goes back to, each with its tile to step back to; false
  // when one of them has none.
  bool PlanStepBacks(std::vector<ActorStepBack>& out) const;
  // Reused by every plan: an undo in a frame of play allocates nothing.
  std::vector<ActorStepBack> _steps;

  Handle<RockEntity> _rockEntity;
};

}  // namespace tf
