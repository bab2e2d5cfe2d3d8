/*
 * Projects a point near the target onto the screen and converts it into the canvas units of the
 * bubble's parent.
 */
#include "game/dialog/dialog_bubble_anchor.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace tf {

TF_REGISTER_COMPONENT(DialogBubbleAnchor) {
  type.Field("target", &DialogBubbleAnchor::target).Field("offset", &DialogBubbleAnchor::offset);
}

void DialogBubbleAnchor::LateUpdate() {
  Object* character = target.Get();
  RectTransform* rect = GetObject().GetComponent<RectTransform>();
  Camera* camera = Camera::Main(GetWorld());
  const Object* parent = GetObject().Parent();
  // With any of these absent the bubble keeps its last position.
  if (!character || !rect || !camera || !parent) return;
  const Vec2 screen = GetWorld().GetModule<Input>().ScreenSize();
  const Vec3 at = camera->WorldToScreenPoint(character->GetTransform().Position() + offset);
  const Rect area = ui::ScreenRectOf(*parent, screen);
  const float scale = ui::ScaleFactorOf(GetObject(), screen);
  rect->anchorMin = rect->anchorMax = Vec2{0.f, 0.f};
  // The parent's corner comes off in pixels before the scaling: x 500, corner 100 and scale 2 give
  // 200.
  rect->anchoredPosition = (Vec2{at.x, at.y} - area.Min()) / (scale > 0.f ? scale : 1.f);
}

}  // namespace tf
