#include "platform/input/keyboard_controls.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/object.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/data/project.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace tf::platform {

namespace {
Vec2 Heading(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::UpLeft:
      return {-1.f, 1.f};
    case SwipeDirection::UpRight:
      return {1.f, 1.f};
    case SwipeDirection::DownLeft:
      return {-1.f, -1.f};
    case SwipeDirection::DownRight:
      return {1.f, -1.f};
    default:
      return {0.f, 0.f};
  }
}
}  // namespace

KeyBinding BindingFor(Key key) {
  switch (key) {
    case Key::Q:
    case Key::Left:
      return {KeyAction::Swipe, SwipeDirection::UpLeft};
    case Key::E:
    case Key::Up:
      return {KeyAction::Swipe, SwipeDirection::UpRight};
    case Key::A:
    case Key::Down:
      return {KeyAction::Swipe, SwipeDirection::DownLeft};
    case Key::D:
    case Key::Right:
      return {KeyAction::Swipe, SwipeDirection::DownRight};
    default:
      if (key >= Key::Num1 && key <= Key::Num9) return {KeyAction::TapTarget, SwipeDirection::Any, int(key) - int(Key::Num1)};
      return {};
  }
}

KeyboardControls::KeyboardControls(World& world) : _world(world), _input(world.GetModule<Input>()) {}

double KeyboardControls::Now() const { return _world.GetTime().unscaledTime; }

Vec2 KeyboardControls::Step() const {
  const float dpi = _input.Dpi() > 0.f ? _input.Dpi() : GestureSystem::kFallbackDpi;
  return Heading(_direction) * (kFlickInchesPerFrame * dpi);
}

void KeyboardControls::OnKey(Key key, bool down) {
  if (key == Key::LeftShift) _shiftHeld = down;
  const KeyBinding b = BindingFor(key);
  switch (b.action) {
    case KeyAction::Swipe:
      return OnSwipeKey(key, b.direction, down);
    case KeyAction::TapTarget:
      if (down) TapTarget(b.target);
      return;
    case KeyAction::None:
      if (key != Key::LeftShift) OnButtonKey(key, down);
      return;
  }
}

// Down starts a trace; up lets a resting or flicking trace finish as a flick, or ends the walk.
void KeyboardControls::OnSwipeKey(Key key, SwipeDirection direction, bool down) {
  if (down) return StartTrace(key, direction);
  if (key != _traceKey) return;
  _keyHeld = false;
  if (_phase == Phase::Resting) {
    _phase = Phase::Flicking;  // tapped: the flick follows at once
    _liftAfterFlick = true;
  } else if (_phase == Phase::Flicking) {
    _liftAfterFlick = true;
  } else if (_phase == Phase::Holding) {
    EndTrace();
  }
}

// A shortcut clicks its button when it goes down and lets it look pressed until it comes up.
void KeyboardControls::OnButtonKey(Key key, bool down) {
  if (down) {
    Button* button = ButtonFor(key);
    if (!button) return;
    if (Button* pressed = _pressedButton.Get()) pressed->SetPressed(false);  // one key at a time
    _buttonKey = key;
    PressButton(*button);
  } else if (key == _buttonKey) {
    if (Button* pressed = _pressedButton.Get()) pressed->SetPressed(false);
    _pressedButton = {};
    _buttonKey = Key::Count;
  }
}

void KeyboardControls::StartTrace(Key key, SwipeDirection direction) {
  if (_phase != Phase::Idle) EndTrace();  // a new key takes over from the trace running
  _traceKey = key;
  _direction = direction;
  _keyHeld = true;
  _liftAfterFlick = false;
  _flickStep = 0;
  _downTime = Now();
  _point = FreePoint(Step() * float(kFlickFrames));
  _input.FeedTouch(kFingerId, TouchPhase::Began, _point);
  _phase = Phase::Resting;
}

void KeyboardControls::EndTrace() {
  _input.FeedTouch(kFingerId, TouchPhase::Ended, _point);
  _phase = Phase::Idle;
  _traceKey = Key::Count;
}

void KeyboardControls::OnFocusLost() {
  _shiftHeld = false;
  _phase = Phase::Idle;
  _traceKey = Key::Count;
  _keyHeld = false;
  if (Button* pressed = _pressedButton.Get()) pressed->SetPressed(false);
  _pressedButton = {};
  _buttonKey = Key::Count;
}

void KeyboardControls::Tick() {
  if (_phase == Phase::Resting && _keyHeld && Now() - _downTime >= kRestSeconds - 1e-6) _phase = Phase::Flicking;
  if (_phase != Phase::Flicking) return;
  _point += Step();
  _input.FeedTouch(kFingerId, TouchPhase::Moved, _point);
  if (++_flickStep < kFlickFrames) return;
  if (_liftAfterFlick) {
    EndTrace();
  } else {
    _phase = Phase::Holding;  // the long-press walk goes on until the key comes up
  }
}

// A start point inside the screen from which the whole flick stays on it, and where no button
// would take the finger: the centre, else the nearest free point of a grid over the screen.
Vec2 KeyboardControls::FreePoint(Vec2 travel) {
  const Vec2 screen = _input.ScreenSize();
  const Vec2 lo = glm::max(Vec2{0.f}, -travel) + Vec2{1.f};
  const Vec2 hi = glm::max(lo, screen - glm::max(Vec2{0.f}, travel) - Vec2{1.f});
  const Vec2 centre = glm::clamp(screen * 0.5f - travel * 0.5f, lo, hi);
  UiSystem* ui = _world.FindModule<UiSystem>();
  if (!ui) return centre;
  constexpr int kRings = 9;
  const Vec2 cell = screen / float(2 * kRings);
  for (int ring = 0; ring <= kRings; ++ring) {
    for (int i = -ring; i <= ring; ++i) {
      for (int j = -ring; j <= ring; ++j) {
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const Vec2 p = glm::clamp(centre + Vec2{float(i), float(j)} * cell, lo, hi);
        if (!ui->ButtonAt(p)) return p;
      }
    }
  }
  return centre;  // buttons everywhere: a tap would meet one too
}

// A finger down and up where the main camera shows the target; the lift comes next frame. While
// a swipe key's finger is down this is left out: a second finger would spoil that gesture.
void KeyboardControls::TapTarget(int index) {
  if (_phase != Phase::Idle) return;
  const std::optional<Vec2> at = TargetPoint(index);
  if (!at) return;
  _input.FeedTouch(kFingerId, TouchPhase::Began, *at);
  _input.FeedTouch(kFingerId, TouchPhase::Ended, *at);
}

// The screen point of the index-th tap target from the left: the middle of the collider of an
// active object on the tap layer, as far as the main camera shows it.
std::optional<Vec2> KeyboardControls::TargetPoint(int index) {
  const uint32_t layers = CurrentProject().tapTargetMask;
  Camera* camera = Camera::Main(_world);
  if (!layers || !camera) return std::nullopt;
  const Rect view = camera->PixelRect();
  _targetPoints.clear();
  for (Object* o : _world.Objects()) {
    const unsigned layer = static_cast<unsigned>(o->Layer());
    if (!o->ActiveInHierarchy() || layer >= 32u || !((layers >> layer) & 1u)) continue;
    const Collider* c = o->GetComponent<Collider>();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const Vec3 s = camera->WorldToScreenPoint(c->WorldBox().center);
    if (s.z >= camera->nearClipPlane && s.z <= camera->farClipPlane && view.Contains({s.x, s.y})) {
      _targetPoints.push_back({s.x, s.y});
    }
  }
  if (index >= int(_targetPoints.size())) return std::nullopt;
  auto leftToRight = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y > b.y; };
  std::nth_element(_targetPoints.begin(), _targetPoints.begin() + index, _targetPoints.end(), leftToRight);
  return _targetPoints[size_t(index)];
}

namespace {
// As for a finger: a canvas that takes no pointer, or a group that lets none through, keeps it.
bool Usable(const Button& b) {
  if (!b.IsActiveAndEnabled() || !b.IsInteractable()) return false;
  const Object& o = b.GetObject();
  const Canvas* canvas = o.GetComponentInParent<Canvas>();
  return (!canvas || canvas->TakesPointer()) && CanvasGroup::AllowsRaycasts(o);
}

// 2 for a shortcut that names Shift as well, 1 for the key alone, 0 for none.
int MatchOf(const Button& b, Key key, bool shiftHeld) {
  int best = 0;
  for (const KeyShortcut& s : b.shortcuts) {
    if (s.Matches(key, shiftHeld)) best = std::max(best, s.shift ? 2 : 1);
  }
  return best;
}
}  // namespace

Button* KeyboardControls::ButtonFor(Key key) const {
  Button* found = nullptr;
  int foundMatch = 0;
  for (Object* o : _world.Objects()) {
    if (!o->ActiveInHierarchy()) continue;
    Button* b = o->GetComponent<Button>();
    if (!b) continue;
    const int match = MatchOf(*b, key, _shiftHeld);
    if (match > foundMatch && Usable(*b)) {
      found = b;
      foundMatch = match;
    }
  }
  return found;
}

void KeyboardControls::PressButton(Button& b) {
  b.SetPressed(true);
  _pressedButton = Handle<Button>(&b);
  b.Click();
}

}  // namespace tf::platform
