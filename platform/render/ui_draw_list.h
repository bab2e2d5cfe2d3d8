#pragma once
// The user interface as quads, in drawing order: canvases by sortingOrder (lowest first, equal
// orders in the order they were found), each canvas's elements parent first, then children in
// sibling order; on one object its Image under its Text.
//
// Looks: canvas groups multiply their alpha down the hierarchy; an Image that is a Button's is
// drawn with rounded corners; a pressed button is darker and a button that cannot be used is
// faded towards grey, its label with it.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {
class Canvas;
class Object;
class Text;
}  // namespace tf

namespace tf::platform {

enum class UiQuadKind { Solid, Glyph, Sprite };

struct UiQuad {
  Rect rect;  // pixels, origin bottom-left, y up
  Color color;
  UiQuadKind kind = UiQuadKind::Solid;
  float radius = 0.f;           // rounded corners (Solid)
  Vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1 (Glyph, Sprite)
  int texture = -1;             // the sprite (Sprite)
};

// Text to glyph quads, for the font behind it.
class TextShaper {
 public:
  virtual ~TextShaper() = default;
  // `scale` turns the label's font size into pixels.
  virtual void Shape(const Text& text, const Rect& rect, float scale, Color color, std::vector<UiQuad>& out) = 0;
};

// Sprite names to textures; -1 when there is no such picture (the image is then a plain one).
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  virtual int SpriteId(std::string_view name) = 0;
};

struct ButtonLook {
  static constexpr float kPressedShade = 0.75f;
  static constexpr float kDisabledGrey = 0.6f;  // how far towards grey
  static constexpr float kDisabledAlpha = 0.55f;
  static constexpr float kCornerFraction = 0.22f;  // corner radius over the shorter side
};

class UiDrawListBuilder {
 public:
  void Build(const std::vector<Canvas*>& canvases, Vec2 screen, TextShaper* shaper, SpriteSource* sprites,
             std::vector<UiQuad>& out);

 private:
  enum class Tint { None, Pressed, Disabled };
  struct Inherited {
    float alpha = 1.f;
    Tint tint = Tint::None;
  };
  void Walk(const Object& o, const Canvas& canvas, Inherited from);
  void DrawObject(const Object& o, const Inherited& here, bool isButton);
  static Color Apply(Color c, const Inherited& here);

  std::vector<Canvas*> _order;
  Vec2 _screen{0.f};
  TextShaper* _shaper = nullptr;
  SpriteSource* _sprites = nullptr;
  std::vector<UiQuad>* _out = nullptr;
};

}  // namespace tf::platform
