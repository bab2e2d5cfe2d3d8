/*
 * Converts rectangles and 2D vectors between their fields and JSON arrays of numbers. Both readers
 * pass through one helper that checks length, type and range into a local buffer. A bad value is
 * therefore reported to the field context and leaves the target as it was.
 */
#include "engine/render/rect.h"

#include <cmath>
#include <limits>

namespace tf {

namespace {
// Stops at the first bad element with the earlier ones already stored in `out`, so callers use
// `out` only on true.
bool ReadNumbers(const Json& j, float* out, size_t n, FieldContext& ctx, const char* shape) {
  if (!j.is_array() || j.size() != n) {
    ctx.Fail(std::string("expected ") + shape);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // Numbers that a float cannot hold are as wrong as text.
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) ||
        std::abs(j[i].get<double>()) > double(std::numeric_limits<float>::max())) {
      ctx.Fail(std::string("expected ") + shape + " of finite numbers in float range");
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void FieldTraits<Rect>::Read(Rect& v, const Json& j, FieldContext& ctx) {
  float f[4];
  if (ReadNumbers(j, f, 4, ctx, "[x, y, width, height]")) v = {f[0], f[1], f[2], f[3]};
}

Json FieldTraits<Rect>::Write(const Rect& v, const StateContext&) {
  return Json::array({double(v.x), double(v.y), double(v.width), double(v.height)});
}

void ReadVec2(Vec2& v, const Json& j, FieldContext& ctx) {
  float f[2];
  if (ReadNumbers(j, f, 2, ctx, "[x, y]")) v = {f[0], f[1]};
}

Json WriteVec2(const Vec2& v) { return Json::array({double(v.x), double(v.y)}); }

}  // namespace tf
