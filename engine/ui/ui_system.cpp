#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace tf {

UiSystem::UiSystem(World& world) : _input(world.GetModule<Input>()) {
  _input.SetPointerRouter(this);
  _presses.reserve(4);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

Button* UiSystem::ButtonAt(Vec2 point) {
  const Vec2 screen = _input.ScreenSize();
  // Topmost first: higher sort order, and among equals the canvas drawn last. An insertion
  // sort: canvases are few, it keeps equals in order, and it needs no buffer (a press must not
  // touch the heap).
  _sorted.assign(_canvases.rbegin(), _canvases.rend());
  for (size_t i = 1; i < _sorted.size(); ++i) {
    Canvas* c = _sorted[i];
    size_t j = i;
    for (; j > 0 && _sorted[j - 1]->sortingOrder < c->sortingOrder; --j) _sorted[j] = _sorted[j - 1];
    _sorted[j] = c;
  }
  for (size_t i = 0; i < _sorted.size(); ++i) {
    const Canvas* canvas = _sorted[i];
    if (!canvas->TakesPointer()) continue;
    if (Button* b = HitInSubtree(canvas->GetObject(), *canvas, point, screen)) return b;
  }
  return nullptr;
}

// Walks in reverse drawing order so that what is drawn on top is found first.
Button* UiSystem::HitInSubtree(Object& o, const Canvas& canvas, Vec2 point, Vec2 screen) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (&o != &canvas.GetObject() && o.GetComponent<Canvas>()) return nullptr;  // a nested canvas routes itself
  const auto& children = o.Children();
  for (size_t i = children.size(); i-- > 0;) {
    if (Button* b = HitInSubtree(*children[i], canvas, point, screen)) return b;
  }
  Button* b = o.GetComponent<Button>();
  return b && TakesPointer(*b, point, screen) ? b : nullptr;
}

bool UiSystem::TakesPointer(const Button& b, Vec2 point, Vec2 screen) const {
  if (!b.IsActiveAndEnabled() || !b.IsInteractable()) return false;
  const Object& o = b.GetObject();
  const Canvas* canvas = o.GetComponentInParent<Canvas>();
  if (!canvas || !canvas->TakesPointer() || !CanvasGroup::AllowsRaycasts(o)) return false;
  return ui::ScreenRectOf(o, screen).Contains(point);
}

void UiSystem::RoutePointers(Input& input) {
  const Vec2 screen = input.ScreenSize();
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) {
      if (Button* b = ButtonAt(t.position)) {
        input.Withhold(t.fingerId);
        _presses.push_back({t.fingerId, Handle<Button>(b)});
        b->SetPressed(true);
      }
      continue;
    }
    for (size_t i = 0; i < _presses.size(); ++i) {
      if (_presses[i].fingerId == t.fingerId) {
        FollowPress(i, t, screen);
        break;
      }
    }
  }
  // A press whose finger is gone without a lift lets go of its button.
  for (size_t i = _presses.size(); i-- > 0;) {
    if (input.FindTouch(_presses[i].fingerId)) continue;
    if (Button* b = _presses[i].button.Get()) b->SetPressed(false);
    _presses.erase(_presses.begin() + long(i));
  }
}

void UiSystem::FollowPress(size_t i, const Touch& t, Vec2 screen) {
  Button* b = _presses[i].button.Get();
  if (!b) {
    if (IsTouchFinished(t.phase)) _presses.erase(_presses.begin() + long(i));
    return;
  }
  const bool over = TakesPointer(*b, t.position, screen);
  if (!IsTouchFinished(t.phase)) return b->SetPressed(over);
  _presses.erase(_presses.begin() + long(i));
  b->SetPressed(false);
  if (t.phase == TouchPhase::Ended && over) b->Click();
}

}  // namespace tf
