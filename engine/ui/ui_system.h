#pragma once
// The world's user interface: its canvases and the routing of pointers to their buttons.
// Each frame, after the touches are updated and before any gesture recognizer sees them, a touch
// that comes down on a usable button presses it and is kept from the recognizers for the rest
// of its life; lifting it over the button (still usable, on a canvas still taking the pointer)
// clicks it. Canvases are asked in sort order, topmost first; within a canvas, later siblings
// and children lie over earlier ones and their parents.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace tf {

class Button;
class Canvas;

class UiSystem final : public WorldModule, public PointerRouter {
 public:
  explicit UiSystem(World& world);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // The usable button that a press at this screen point would take; null when none.
  Button* ButtonAt(Vec2 screenPoint);

  void RoutePointers(Input& input) override;

 private:
  struct Press {
    int fingerId;
    Handle<Button> button;
  };
  Button* HitInSubtree(Object& o, const Canvas& canvas, Vec2 point, Vec2 screen);
  bool TakesPointer(const Button& button, Vec2 point, Vec2 screen) const;
  void FollowPress(size_t pressIndex, const Touch& touch, Vec2 screen);

  [[maybe_unused]] World& _world;
  Input& _input;
  std::vector<Canvas*> _canvases;  // in the order they were enabled
  std::vector<Canvas*> _sorted;    // scratch: topmost first
  std::vector<Press> _presses;
};

}  // namespace tf
