/*
 * Flattens the canvases' object trees into one list of quads whose order is the painting order.
 * Build sorts the canvases and walks each tree depth first; Walk passes alpha and button tint down
 * by value, and DrawObject turns the components of one object into quads. The screen size, shaper,
 * sprite source and output pointer are members set by Build for the length of one call, so the
 * other methods depend on it having set them.
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tf::platform {

void UiDrawListBuilder::Build(const std::vector<Canvas*>& canvases, Vec2 screen, TextShaper* shaper,
                              SpriteSource* sprites, std::vector<UiQuad>& out) {
  out.clear();
  _screen = screen;
  _shaper = shaper;
  _sprites = sprites;
  _out = &out;
  // A stable insertion sort: canvases are few and the order of equals must hold.
  _order.assign(canvases.begin(), canvases.end());
  for (size_t i = 1; i < _order.size(); ++i) {
    Canvas* c = _order[i];
    size_t j = i;
    // Moves only past strictly greater orders, which is what keeps equal canvases in their given
    // order.
    for (; j > 0 && _order[j - 1]->sortingOrder > c->sortingOrder; --j) _order[j] = _order[j - 1];
    _order[j] = c;
  }
  for (Canvas* canvas : _order) {
    if (canvas->IsActiveAndEnabled()) Walk(canvas->GetObject(), *canvas, Inherited{});
  }
  _out = nullptr;
}

// `here` is a copy, so what an object changes reaches its own subtree and not its siblings.
void UiDrawListBuilder::Walk(const Object& o, const Canvas& canvas, Inherited here) {
  if (!o.ActiveInHierarchy()) return;
  if (&o != &canvas.GetObject()) {
    // Skipping the nested canvas keeps its elements from being drawn twice. A disabled one does
    // not stop the walk, and its children are drawn as part of the outer canvas.
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested->Enabled()) return;  // drawn in its own turn
  }
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
    // Two nested groups at 0.5 give 0.25; with ignoreParentGroups the inner one starts afresh at
    // 0.5.
    here.alpha = g->ignoreParentGroups ? g->alpha : here.alpha * g->alpha;
  }
  const Button* button = o.GetComponent<Button>();
  if (button && button->Enabled()) {
    if (!button->IsInteractable()) {
      // Disabled wins over an inherited Pressed, while a pressed button below a disabled one stays
      // Disabled.
      here.tint = Tint::Disabled;
    } else if (button->IsPressed() && here.tint == Tint::None) {
      here.tint = Tint::Pressed;
    }
  }
  DrawObject(o, here, button && button->Enabled());
  for (const Object* child : o.Children()) Walk(*child, canvas, here);
}

Color UiDrawListBuilder::Apply(Color c, const Inherited& here) {
  if (here.tint == Tint::Pressed) {
    c.r *= ButtonLook::kPressedShade;
    c.g *= ButtonLook::kPressedShade;
    c.b *= ButtonLook::kPressedShade;
  } else if (here.tint == Tint::Disabled) {
    // Weighted brightness, the weights adding up to 1. Opaque red has grey 0.3, so it becomes
    // (0.58, 0.18, 0.18) with alpha 0.55 before the group alpha is applied.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float k = ButtonLook::kDisabledGrey;
    c.r += (grey - c.r) * k;
    c.g += (grey - c.g) * k;
    c.b += (grey - c.b) * k;
    c.a *= ButtonLook::kDisabledAlpha;
  }
  c.a *= here.alpha;
  return c;
}

void UiDrawListBuilder::DrawObject(const Object& o, const Inherited& here, bool isButton) {
  const Image* image = o.GetComponent<Image>();
  const Text* text = o.GetComponent<Text>();
  const bool drawImage = image && image->Enabled();
  const bool drawText = text && text->Enabled() && !text->text.empty() && _shaper;
  if (!drawImage && !drawText) return;
  const Rect rect = ui::ScreenRectOf(o, _screen);
  if (drawImage) {
    UiQuad q;
    q.rect = rect;
    q.color = Apply(image->color, here);
    q.texture = image->sprite.empty() || !_sprites ? -1 : _sprites->SpriteId(image->sprite);
    q.kind = q.texture >= 0 ? UiQuadKind::Sprite : UiQuadKind::Solid;
    // A button of 100 by 40 gets a radius of 8.8. Taking the shorter side keeps the corners from
    // meeting.
    if (isButton && q.kind == UiQuadKind::Solid) q.radius = ButtonLook::kCornerFraction * std::min(rect.width, rect.height);
    // Quads that could not be seen are dropped here, which saves the renderer their vertices.
    if (q.color.a > 0.f && rect.width > 0.f && rect.height > 0.f) _out->push_back(q);
  }
  if (drawText) {
    const Color c = Apply(text->color, here);
    if (c.a > 0.f) _shaper->Shape(*text, rect, ui::ScaleFactorOf(o, _screen), c, *_out);
  }
}

}  // namespace tf::platform
