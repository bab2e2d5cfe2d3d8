/*
 * Turns anchors, pivot and sizes into a pixel rectangle by recursion: ScreenRectOf gets the
 * parent's rectangle first, climbing to the nearest canvas or the root, then places the object
 * inside it. ScaleFactorOf converts the offsets to pixels; the anchors are fractions and need no
 * factor.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace tf {

TF_REGISTER_COMPONENT(RectTransform) {
  AddVec2Field("anchorMin", &RectTransform::anchorMin);
  AddVec2Field("anchorMax", &RectTransform::anchorMax);
  AddVec2Field("pivot", &RectTransform::pivot);
  AddVec2Field("sizeDelta", &RectTransform::sizeDelta);
  AddVec2Field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const { return ui::ScreenRectOf(GetObject(), screenSize); }

Rect RectTransform::ScreenRect() const { return ScreenRect(GetWorld().GetModule<Input>().ScreenSize()); }

namespace ui {

// A scaler follows the area its canvas covers, not the whole screen.
float ScaleFactorOf(const Object& object, Vec2 screenSize) {
  const CanvasScaler* scaler = object.GetComponentInParent<CanvasScaler>();
  if (!scaler) return 1.f;
  const Canvas* canvas = scaler->GetObject().GetComponentInParent<Canvas>();
  return scaler->ScaleFactorFor(canvas ? canvas->AreaFor(screenSize).Size() : screenSize);
}

Rect ScreenRectOf(const Object& o, Vec2 screen) {
  // A nested canvas takes its own area, whatever rectangle its parent has.
  if (const Canvas* canvas = o.GetComponent<Canvas>()) return canvas->AreaFor(screen);
  if (!o.Parent()) return Rect{0.f, 0.f, screen.x, screen.y};
  const Rect parent = ScreenRectOf(*o.Parent(), screen);
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return parent;
  const float scale = ScaleFactorOf(o, screen);
  // Both anchors at 0.5 in a parent 1000 wide starting at 0 put lo and hi at 500. A sizeDelta of
  // 100 at factor 2 then makes the width 200 and, with a centred pivot and no offset, min.x 400.
  const Vec2 lo = parent.Min() + rt->anchorMin * parent.Size();
  const Vec2 hi = parent.Min() + rt->anchorMax * parent.Size();
  const Vec3 local = o.GetTransform().LocalScale();
  Vec2 size = (hi - lo + rt->sizeDelta * scale) * Vec2{local.x, local.y};
  // A sizeDelta more negative than the anchored span would turn the rectangle inside out; it
  // shrinks to nothing instead.
  size = glm::max(size, Vec2{0.f});
  const Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition * scale;
  const Vec2 min = pivotAt - rt->pivot * size;
  return {min.x, min.y, size.x, size.y};
}

}  // namespace ui
}  // namespace tf
