#pragma once
// Where a user-interface element sits inside its parent's rectangle. The anchors are fractions
// of the parent's rectangle (min = max pins a point, min < max stretches); sizeDelta is what the
// element adds to the anchored area and anchoredPosition moves its pivot from the anchors' pivot
// point. Both are in canvas units, which the canvas scaler turns into pixels.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/rect.h"

namespace tf {

class RectTransform : public Component {
  TF_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.f, 100.f};
  Vec2 anchoredPosition{0.f, 0.f};

  // The element's rectangle in screen pixels (origin bottom-left, y up) on a screen of this size.
  Rect ScreenRect(Vec2 screenSize) const;
  // ... on the world's screen.
  Rect ScreenRect() const;
};

namespace ui {
// The screen rectangle of any object under a canvas. A canvas covers its area (Canvas::AreaFor); an object
// without a RectTransform fills its parent; the object's local x, y scale scales it about its pivot.
Rect ScreenRectOf(const Object& object, Vec2 screenSize);
// Canvas units to pixels for an object: the factor of the nearest canvas scaler above it, or 1.
float ScaleFactorOf(const Object& object, Vec2 screenSize);
}  // namespace ui

}  // namespace tf
