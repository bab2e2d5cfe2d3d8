#pragma once
// Non-player characters. Their only behaviour of their own is to start their dialog once their
// dialog-start check first answers true; imitators are characters that also copy the player's
// moves (ImitatorMovement).
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/data/type_registry.h"
#include "game/actors/actor.h"
#include "game/common/interfaces.h"

namespace tf {

class Canvas;
class DialogSequence;
class GroundCheckerData;

// A list of checks without arguments answering bool. Evaluating it runs every check in order
// and yields the last answer (false for an empty list).
class DialogStartCheck {
 public:
  DialogStartCheck() = default;
  explicit DialogStartCheck(std::function<bool()> first) { Append(std::move(first)); }
  void Append(std::function<bool()> check) { _checks.push_back(std::move(check)); }
  bool Evaluate() const;

 private:
  std::vector<std::function<bool()>> _checks;
};

class BaseNpc : public Actor {
  TF_COMPONENT(BaseNpc)
 public:
  // The sequence on dialogCanvas's object, found on creation.
  Handle<DialogSequence> _dialogSequence;
  // True once the dialog was started; it starts at most once per character and level.
  bool dialogActionFinished = false;
  // Level data: the canvas that carries the character's dialog sequence.
  Handle<Canvas> dialogCanvas;
  // None until something gives the character a check.
  std::optional<DialogStartCheck> dialogStartDelegate;
  Handle<GroundCheckerData> groundCheckerData;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Adds a check to the character's dialog-start check (creating it when there is none).
  void AppendDialogStartCheck(std::function<bool()> check);
  // The same for a condition component; a condition that is gone answers false.
  void AppendDialogCondition(IDialogCondition& condition);

 protected:
  void ActorKind() override {}
  // Starts the character's dialog sequence (nothing without one).
  virtual void StartDialog();
};

class Imitator : public BaseNpc {
  TF_COMPONENT(Imitator)
 public:
  void Awake() override;
  // Triggers the tile the ground checker last entered (bound in content, e.g. an animation event).
  void TriggerTile();
};

}  // namespace tf
