#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace tf {

TF_REGISTER_COMPONENT(Button) {
  type.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Op("SetInteractable", &Button::SetInteractable);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetObject()); }

ButtonState Button::State() const {
  if (!interactable) return ButtonState::Disabled;
  return _pressed ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::NotifyIfChanged(ButtonState before) {
  if (State() == before) return;
  for (size_t i = 0; i < _stateListeners.size(); ++i) _stateListeners[i](*this);
}

void Button::SetInteractable(bool on) {
  if (on == interactable) return;
  const ButtonState before = State();
  interactable = on;
  if (!on) _pressed = false;  // a control switched off lets go of the finger on it
  NotifyIfChanged(before);
}

void Button::SetPressed(bool pressed) {
  if (pressed == _pressed) return;
  const ButtonState before = State();
  _pressed = pressed;
  NotifyIfChanged(before);
}

bool Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnDisable() { SetPressed(false); }

}  // namespace tf
