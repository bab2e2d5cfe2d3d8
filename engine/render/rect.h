#pragma once
// An axis-aligned rectangle (x, y of its lower-left corner, width, height), and the way 2D values
// read from content: "[x, y]" for a vector, "[x, y, width, height]" for a rectangle.
#include <string>

#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the lower sides, excluded on the upper ones, so that two rectangles
  // that share an edge never both contain a point on it.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

template <>
struct FieldTraits<Rect> {
  static constexpr FieldKind kind = FieldKind::List;
  static void Read(Rect& v, const Json& j, FieldContext& ctx);
  static Json Write(const Rect& v, const StateContext& ctx);
};

// Reads and writes a Vec2 from "[x, y]".
void ReadVec2(Vec2& v, const Json& j, FieldContext& ctx);
Json WriteVec2(const Vec2& v);

// Adds a Vec2 data field to a registered type (beside the fields of its TypeBuilder).
template <class T>
void AddVec2Field(const char* name, Vec2 T::*member) {
  auto f = std::make_unique<FieldInfo>();
  f->name = name;
  f->kind = FieldKind::List;
  f->read = [member](void* target, const Json& j, FieldContext& ctx) {
    ReadVec2(static_cast<T*>(static_cast<Component*>(target))->*member, j, ctx);
  };
  f->write = [member](const void* target, const StateContext&) {
    return WriteVec2(static_cast<const T*>(static_cast<const Component*>(target))->*member);
  };
  T::MutableType().fields.push_back(FieldStore::Keep(std::move(f)));
}

}  // namespace tf
