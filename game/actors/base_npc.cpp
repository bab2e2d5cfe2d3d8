/*
 * Starts a character's dialog from a list of checks polled every frame. Awake finds the sequence
 * through the canvas, the Append methods fill the list, and Update calls StartDialog on the first
 * true answer. Without a list, Update does nothing.
 */
#include "game/actors/base_npc.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "game/actors/ground_checker_data.h"
#include "game/dialog/dialog_sequence.h"

namespace tf {

TF_REGISTER_COMPONENT(BaseNpc) {
  type.Base<Actor>()
      .Field("dialogActionFinished", &BaseNpc::dialogActionFinished)
      .Field("dialogCanvas", &BaseNpc::dialogCanvas);
}

TF_REGISTER_COMPONENT(Imitator) { type.Base<BaseNpc>().Op("TriggerTile", &Imitator::TriggerTile); }

bool DialogStartCheck::Evaluate() const {
  bool answer = false;
  // Answers are overwritten, not combined: true followed by false gives false. An empty function
  // counts as false, where calling it would throw.
  for (const auto& check : _checks) answer = check ? check() : false;
  return answer;
}

void BaseNpc::Awake() {
  Actor::Awake();
  Canvas* canvas = dialogCanvas.Get();
  _dialogSequence = canvas ? canvas->GetObject().GetComponent<DialogSequence>() : nullptr;
}

void BaseNpc::Start() { groundCheckerData = GetObject().GetComponentInChildren<GroundCheckerData>(true); }

void BaseNpc::Update() {
  if (!dialogStartDelegate) return;
  // Evaluated every frame, whatever dialogActionFinished holds: the checks may count on it.
  const bool mayStart = dialogStartDelegate->Evaluate();
  if (mayStart && !dialogActionFinished) {
    // Raised before the call and kept even when there is no sequence to start, so there is no
    // second attempt.
    dialogActionFinished = true;
    StartDialog();
  }
}

void BaseNpc::AppendDialogStartCheck(std::function<bool()> check) {
  if (!dialogStartDelegate) dialogStartDelegate.emplace();
  dialogStartDelegate->Append(std::move(check));
}

void BaseNpc::AppendDialogCondition(IDialogCondition& condition) {
  // The stored check can outlive the condition, so it captures a handle rather than the reference.
  const Handle<IDialogCondition> held(&condition);
  AppendDialogStartCheck([held] {
    IDialogCondition* c = held.Get();
    return c && c->DialogCondition();
  });
}

void BaseNpc::StartDialog() {
  if (DialogSequence* sequence = _dialogSequence.Get()) sequence->StartDialogSequence();
}

namespace {
// Because the last answer wins, a check appended after this one takes over the decision.
bool NeverStartsDialog() { return false; }
}  // namespace

void Imitator::Awake() {
  BaseNpc::Awake();
  // Each imitator gets its own copy, so a check appended to one does not reach the others.
  dialogStartDelegate.emplace(&NeverStartsDialog);
}

void Imitator::TriggerTile() {
  GroundCheckerData* ground = groundCheckerData.Get();
  if (ITile* tile = ground ? ground->tile.Get() : nullptr) tile->TriggerTile();
}

}  // namespace tf
