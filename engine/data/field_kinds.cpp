// How the plain field kinds read and write: numbers, vectors, colours and references.
#include <cmath>
#include <limits>
#include <string>

#include "engine/data/type_registry.h"
#include "engine/physics/layers.h"

namespace tf {

// ---- scalar fields ----

void FieldTraits<int32_t>::Read(int32_t& v, const Json& j, FieldContext& ctx) {
  // A number written with a fraction, even 3.0, is held as floating point and is refused here.
  if (!j.is_number_integer()) return ctx.Fail("expected an integer");
  // Large unsigned numbers would wrap through int64.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    // Without this test 18446744073709551615 would turn into -1 below and pass the range check.
    return ctx.Fail("integer out of 32-bit range");
  }
  const int64_t x = j.get<int64_t>();
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
    return ctx.Fail("integer out of 32-bit range");
  }
  v = static_cast<int32_t>(x);
}

// The range is tested while the value is still a double, because converting one too large for a
// float is undefined. So 1e39 is refused with out untouched, while 0.1 is merely rounded to the
// nearest float.
bool JsonToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

void FieldTraits<float>::Read(float& v, const Json& j, FieldContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number");
  if (!JsonToFloat(j, v)) return ctx.Fail("number does not fit a float");
}

// JSON has no notation for infinities or NaN, so they are written as text. NaN compares false both
// ways, which is how it falls through to the last case.
Json FieldTraits<float>::Write(const float& v, const StateContext&) {
  if (!std::isfinite(v)) return v > 0 ? Json("inf") : (v < 0 ? Json("-inf") : Json("nan"));
  return static_cast<double>(v);
}

namespace {
// The exact length is checked first, which keeps the indexing within the array. A bad element
// leaves the earlier ones already written to out, so callers pass a scratch array and copy it only
// on true.
bool ReadFloats(const Json& j, float* out, size_t n, FieldContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Fail(std::string("expected ") + what);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!JsonToFloat(j[i], out[i])) {
      ctx.Fail(std::string("expected ") + what + " with finite numbers");
      return false;
    }
  }
  return true;
}
}  // namespace

void FieldTraits<Vec3>::Read(Vec3& v, const Json& j, FieldContext& ctx) {
  float f[3];
  if (ReadFloats(j, f, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

Json FieldTraits<Vec3>::Write(const Vec3& v, const StateContext&) {
  return Json::array({static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
}

// Three numbers mean an opaque colour: [0.5, 0, 0] gets alpha 1. Any other shape goes to the
// four-number read, which also reports what is not an array. Components are not limited to 0..1.
void FieldTraits<Color>::Read(Color& v, const Json& j, FieldContext& ctx) {
  float f[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (ReadFloats(j, f, 3, ctx, "[r, g, b] or [r, g, b, a]")) v = {f[0], f[1], f[2], 1.f};
    return;
  }
  if (ReadFloats(j, f, 4, ctx, "[r, g, b] or [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

Json FieldTraits<Color>::Write(const Color& v, const StateContext&) {
  return Json::array({static_cast<double>(v.r), static_cast<double>(v.g), static_cast<double>(v.b),
                      static_cast<double>(v.a)});
}

// ---- layer masks ----

namespace {
// Adds one layer's bit to the mask, so a name listed twice changes nothing. The mask is touched
// only once the name is known.
bool AddNamedLayer(LayerMask& mask, const Json& name, FieldContext& ctx) {
  if (!name.is_string()) {
    ctx.Fail("expected a layer name, a list of layer names, or the mask as a number");
    return false;
  }
  const int layer = Layers::NameToLayer(name.get_ref<const std::string&>());
  if (layer < 0) {
    ctx.Fail("unknown layer '" + name.get<std::string>() + "' (layer names are listed in project.json)");
    return false;
  }
  // The shift is done unsigned because layer 31 lands on the sign bit. Layer 3 adds 8 to an empty
  // mask.
  mask.value = static_cast<int32_t>(static_cast<uint32_t>(mask.value) | (1u << layer));
  return true;
}
}  // namespace

void FieldTraits<LayerMask>::Read(LayerMask& v, const Json& j, FieldContext& ctx) {
  if (j.is_number()) {
    int32_t bits = 0;
    if (!j.is_number_integer()) return ctx.Fail("a layer mask number has no fraction");
    // Masks with layer 31 set are negative as int32; accept them written unsigned too.
    if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFFFFull) {
      // Keeps the bit pattern, not the number: 2147483648 is layer 31 alone and is stored as
      // -2147483648.
      v.value = static_cast<int32_t>(static_cast<uint32_t>(j.get<uint64_t>()));
      return;
    }
    // Negative masks come this way, and so do unsigned numbers beyond 32 bits, which the integer
    // read refuses.
    FieldTraits<int32_t>::Read(bits, j, ctx);
    v.value = bits;
    return;
  }
  // Built aside and assigned at the end, so one unknown name in a list leaves the field with its
  // earlier value.
  LayerMask mask;
  if (j.is_array()) {
    for (const auto& name : j) {
      if (!AddNamedLayer(mask, name, ctx)) return;
    }
  } else if (!AddNamedLayer(mask, j, ctx)) {
    return;
  }
  v = mask;
}

Json FieldTraits<LayerMask>::Write(const LayerMask& v, const StateContext&) {
  Json names = Json::array();
  for (int layer = 0; layer < 32; ++layer) {
    if (!v.Contains(layer)) continue;
    const std::string& name = Layers::LayerToName(layer);
    // One set layer without a name turns the whole mask into a number, since a list of names would
    // lose that bit. With layers 0 and 5 set and 5 unnamed, the result is 33, which Read takes
    // back.
    if (name.empty()) return v.value;
    names.push_back(name);
  }
  return names;
}

// ---- references ----

void FieldTraits<Handle<Object>>::Read(Handle<Object>& v, const Json& j, FieldContext& ctx) {
  // An explicit null clears the reference; a reference that cannot be found is an error and leaves
  // the old one in place.
  if (j.is_null()) return v.Reset();
  if (!j.is_string()) return ctx.Fail("expected an object reference \"#id\"");
  Object* o = ctx.FindObject(j.get_ref<const std::string&>());
  if (!o) return ctx.Fail("no object '" + j.get<std::string>() + "'");
  v.Reset(o);
}

Json FieldTraits<Handle<Object>>::Write(const Handle<Object>& v, const StateContext& ctx) {
  Object* o = v.Get();
  return o ? Json(ctx.IdOf(o)) : Json(nullptr);
}

namespace {
// Returns the first match in component order, so the order decides when several fit. A null named
// skips the type test; otherwise components without type information are passed over.
Component* FirstAccepted(Object& o, const TypeInfo* named, const std::function<bool(Component&)>& accepts) {
  for (const auto& comp : o.Components()) {
    if (named && !(comp->Type() && comp->Type()->IsA(named))) continue;
    if (accepts(*comp)) return comp.get();
  }
  return nullptr;
}
}  // namespace

Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts) {
  return ResolveComponentRef(j, ctx, accepts, "the expected type");
}

// Finds the component a reference means, or reports one error and returns null. The accepts
// callback decides what fits the field, and expected only words the message.
Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts,
                               std::string_view expected) {
  if (!j.is_string()) {
    ctx.Fail("expected a component reference \"#id\" or \"#id/Type\"");
    return nullptr;
  }
  const std::string& ref = j.get_ref<const std::string&>();
  const std::string_view whole(ref);
  // "#id/Type": when the last part names a registered type and the object before it has such a
  // component, that is the one; otherwise the whole reference is an object path (a child may be
  // named like a type).
  const size_t slash = ref.rfind('/');
  // Splitting at the last slash lets the object part be a path itself: "#a/b/T" looks for type T
  // on "#a/b". If T is no registered type or "#a/b" is not found, the whole text is tried as an
  // object below.
  if (slash != std::string::npos) {
    if (const TypeInfo* named = TypeRegistry::Instance().Find(whole.substr(slash + 1))) {
      if (Object* o = ctx.FindObject(whole.substr(0, slash))) {
        if (Component* c = FirstAccepted(*o, named, accepts)) return c;
        // The type reading has failed here, but a child object may still carry that name. Only
        // when no such object exists is the missing component the error to report.
        if (!ctx.FindObject(ref)) {
          ctx.Fail("object '" + ref.substr(0, slash) + "' has no " + named->name + " component that is a " +
                   std::string(expected));
          return nullptr;
        }
      }
    }
  }
  Object* o = ctx.FindObject(ref);
  if (!o) {
    ctx.Fail("no object '" + ref + "'");
    return nullptr;
  }
  // No type was named, so the first component that accepts agrees to is taken.
  Component* c = FirstAccepted(*o, nullptr, accepts);
  if (!c) ctx.Fail("object '" + ref + "' has no component of type " + std::string(expected));
  return c;
}

// Takes digits with an optional leading minus and nothing else: no plus sign, spaces or fraction.
// Out is written only on success. Twenty characters are enough for a minus and the 19 digits of
// the largest int64.
bool ParseWholeNumber(const std::string& text, int64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const int d = text[i] - '0';
    // Tested before multiplying, since signed overflow is undefined. After 922337203685477580 a
    // final 7 still fits and an 8 does not. The sign is applied last, so the lowest number
    // accepted is -9223372036854775807.
    if (v > (std::numeric_limits<int64_t>::max() - d) / 10) return false;
    v = v * 10 + d;
  }
  out = text[0] == '-' ? -v : v;
  return true;
}

}  // namespace tf
