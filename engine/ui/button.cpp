/*
 * Derives one ButtonState from the interactable and pressed flags and runs onClick for a usable
 * button. Both setters take the state before their change and hand it to NotifyIfChanged, so a
 * flag that moves without changing the derived state reaches no listener. Shortcuts pass between
 * content and the list as text.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace tf {

void FieldTraits<std::vector<KeyShortcut>>::Read(std::vector<KeyShortcut>& v, const Json& j, FieldContext& ctx) {
  if (!j.is_array() && !j.is_string()) return ctx.Fail("expected a key shortcut or a list of them");
  const Json list = j.is_array() ? j : Json::array({j});
  // The old list is gone before the first item is parsed, so a bad item leaves v holding the ones
  // ahead of it.
  v.clear();
  for (const Json& item : list) {
    const std::optional<KeyShortcut> s = item.is_string() ? KeyShortcutFromText(item.get<std::string>()) : std::nullopt;
    if (!s) {
      return ctx.Fail(item.dump() + " is no key shortcut (a key such as \"Z\", \"Backspace\" or \"1\", "
                      "with \"Shift+\" before it when Shift is to be held)");
    }
    v.push_back(*s);
  }
}

Json FieldTraits<std::vector<KeyShortcut>>::Write(const std::vector<KeyShortcut>& v, const StateContext&) {
  Json out = Json::array();
  for (const KeyShortcut& s : v) out.push_back(KeyShortcutText(s));
  return out;
}

TF_REGISTER_COMPONENT(Button) {
  type.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("shortcuts", &Button::shortcuts)
      .Op("SetInteractable", &Button::SetInteractable);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetObject()); }

// Canvas groups play no part here: a button blocked by a group above it can read Normal while
// IsInteractable returns false.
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
  // Taken before either flag moves: switching off a pressed button changes both, yet listeners get
  // one call.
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

// Without this, a button disabled under a finger would still be pressed when enabled again.
void Button::OnDisable() { SetPressed(false); }

}  // namespace tf
