#pragma once
// A control that runs its onClick calls when a tap lands on it and lifts on it. It is usable
// while it is interactable, enabled, on an active object, and every canvas group above allows
// interaction. State listeners hear only real changes of its state. Its `shortcuts` are the
// keys that a front end with a keyboard presses it with.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/keys.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"

namespace tf {

enum class ButtonState { Normal, Pressed, Disabled };

// In content a shortcut is its text, and a list may be written as one shortcut alone:
// "shortcuts": ["Backspace", "Z"] or "shortcuts": "Shift+U".
template <>
struct FieldTraits<std::vector<KeyShortcut>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void Read(std::vector<KeyShortcut>& v, const Json& j, FieldContext& ctx);
  static Json Write(const std::vector<KeyShortcut>& v, const StateContext& ctx);
};

class Button : public Component {
  TF_COMPONENT(Button)
 public:
  bool interactable = true;
  CallbackList onClick;
  std::vector<KeyShortcut> shortcuts;

  bool IsInteractable() const;  // its own switch and the canvas groups above it
  void SetInteractable(bool on);
  bool IsPressed() const { return _pressed; }
  ButtonState State() const;
  // Called with the button after its state changed (interactable switched, pressed, released).
  void AddStateListener(std::function<void(Button&)> listener) { _stateListeners.push_back(std::move(listener)); }

  // Runs onClick when the button is usable; returns whether it did.
  bool Click();
  // Pointer routing presses and releases the button.
  void SetPressed(bool pressed);

  void OnDisable() override;

 private:
  void NotifyIfChanged(ButtonState before);

  bool _pressed = false;
  std::vector<std::function<void(Button&)>> _stateListeners;
};

}  // namespace tf
