#include "engine/data/type_registry.h"

#include <cmath>
#include <limits>

namespace tf {

// ---- enumerations ----

namespace {
std::unordered_map<std::type_index, std::vector<std::string>>& EnumTable() {
  static std::unordered_map<std::type_index, std::vector<std::string>> table;
  return table;
}
}  // namespace

void EnumRegistry::Register(std::type_index type, std::vector<std::string> names) {
  EnumTable()[type] = std::move(names);
}

const std::vector<std::string>* EnumRegistry::Names(std::type_index type) {
  auto it = EnumTable().find(type);
  return it == EnumTable().end() ? nullptr : &it->second;
}

void ReadEnumValue(std::type_index type, int64_t& out, const Json& j, FieldContext& ctx) {
  const auto* names = EnumRegistry::Names(type);
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (names && (v < 0 || v >= static_cast<int64_t>(names->size()))) {
      return ctx.Fail("enumeration value " + std::to_string(v) + " is out of range");
    }
    out = v;
    return;
  }
  if (!j.is_string()) return ctx.Fail("expected an enumeration member name or number");
  if (!names) return ctx.Fail("enumeration has no registered names");
  const std::string s = j.get<std::string>();
  for (size_t i = 0; i < names->size(); ++i) {
    if ((*names)[i] == s) {
      out = static_cast<int64_t>(i);
      return;
    }
  }
  std::string all;
  for (const auto& n : *names) all += (all.empty() ? "" : ", ") + n;
  ctx.Fail("'" + s + "' is not one of " + all);
}

Json WriteEnumValue(std::type_index type, int64_t value) {
  const auto* names = EnumRegistry::Names(type);
  if (names && value >= 0 && value < static_cast<int64_t>(names->size())) return (*names)[value];
  return value;
}

// ---- scalar fields ----

void FieldTraits<int32_t>::Read(int32_t& v, const Json& j, FieldContext& ctx) {
  if (!j.is_number_integer()) return ctx.Fail("expected an integer");
  const int64_t x = j.get<int64_t>();
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
    return ctx.Fail("integer out of 32-bit range");
  }
  v = static_cast<int32_t>(x);
}

void FieldTraits<float>::Read(float& v, const Json& j, FieldContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number");
  const double d = j.get<double>();
  if (!std::isfinite(d)) return ctx.Fail("number is not finite");
  v = static_cast<float>(d);
}

Json FieldTraits<float>::Write(const float& v, const StateContext&) {
  if (!std::isfinite(v)) return v > 0 ? Json("inf") : (v < 0 ? Json("-inf") : Json("nan"));
  return static_cast<double>(v);
}

namespace {
bool ReadFloats(const Json& j, float* out, size_t n, FieldContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Fail(std::string("expected ") + what);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Fail(std::string("expected ") + what);
      return false;
    }
    out[i] = j[i].get<float>();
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

// ---- references ----

void FieldTraits<Handle<Object>>::Read(Handle<Object>& v, const Json& j, FieldContext& ctx) {
  if (j.is_null()) return v.Reset();
  if (!j.is_string()) return ctx.Fail("expected an object reference \"#id\"");
  Object* o = ctx.FindObject(j.get<std::string>());
  if (!o) return ctx.Fail("no object '" + j.get<std::string>() + "'");
  v.Reset(o);
}

Json FieldTraits<Handle<Object>>::Write(const Handle<Object>& v, const StateContext& ctx) {
  Object* o = v.Get();
  return o ? Json(ctx.IdOf(o)) : Json(nullptr);
}

Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts) {
  if (!j.is_string()) {
    ctx.Fail("expected a component reference \"#id\" or \"#id/Type\"");
    return nullptr;
  }
  std::string ref = j.get<std::string>();
  std::string typeName;
  // "#id/Type": the last part names a registered type when it is one; otherwise it is a child path.
  const size_t slash = ref.rfind('/');
  if (slash != std::string::npos && TypeRegistry::Instance().Find(ref.substr(slash + 1))) {
    typeName = ref.substr(slash + 1);
    ref = ref.substr(0, slash);
  }
  Object* o = ctx.FindObject(ref);
  if (!o) {
    ctx.Fail("no object '" + ref + "'");
    return nullptr;
  }
  const TypeInfo* named = typeName.empty() ? nullptr : TypeRegistry::Instance().Find(typeName);
  Component* c = nullptr;
  for (const auto& comp : o->Components()) {
    if (named && !(comp->Type() && comp->Type()->IsA(named))) continue;
    if (accepts(*comp)) {
      c = comp.get();
      break;
    }
  }
  if (!c) ctx.Fail("object '" + ref + "' has no component of the expected type");
  return c;
}

// ---- callback lists ----
// [{ "target": "#gm", "call": "GameManager.ResetCurrentLevel", "arg": 3 }, ...]

void FieldTraits<CallbackList>::Read(CallbackList& v, const Json& j, FieldContext& ctx) {
  if (!j.is_array()) return ctx.Fail("expected a list of calls");
  v.Clear();
  for (const auto& item : j) {
    if (!item.is_object() || !item.contains("target") || !item.contains("call") || !item["call"].is_string()) {
      return ctx.Fail("a call needs \"target\" and \"call\": \"Type.Operation\"");
    }
    const std::string text = item["call"].get<std::string>();
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return ctx.Fail("call '" + text + "' is not Type.Operation");
    const TypeInfo* type = TypeRegistry::Instance().Find(text.substr(0, dot));
    if (!type) return ctx.Fail("unknown type '" + text.substr(0, dot) + "' in call '" + text + "'");
    const OperationInfo* op = type->FindOperation(text.substr(dot + 1));
    if (!op) return ctx.Fail("type " + type->name + " has no operation '" + text.substr(dot + 1) + "'");
    BoundCall call;
    call.type = type;
    call.operation = op;
    call.text = text;
    FieldTraits<Handle<Object>>::Read(call.target, item["target"], ctx);
    if (item.contains("arg")) {
      const Json& a = item["arg"];
      switch (op->argKind) {
        case ArgKind::None:
          return ctx.Fail("operation '" + text + "' takes no argument");
        case ArgKind::Bool:
          if (!a.is_boolean()) return ctx.Fail("argument of '" + text + "' must be true or false");
          call.arg = a.get<bool>();
          break;
        case ArgKind::Int: {
          int32_t i = 0;
          FieldTraits<int32_t>::Read(i, a, ctx);
          call.arg = i;
          break;
        }
        case ArgKind::Float: {
          float f = 0;
          FieldTraits<float>::Read(f, a, ctx);
          call.arg = f;
          break;
        }
        case ArgKind::String:
          if (!a.is_string()) return ctx.Fail("argument of '" + text + "' must be a string");
          call.arg = a.get<std::string>();
          break;
        case ArgKind::ObjectRef: {
          Handle<Object> h;
          FieldTraits<Handle<Object>>::Read(h, a, ctx);
          call.arg = h;
          break;
        }
      }
    } else if (op->argKind != ArgKind::None) {
      return ctx.Fail("operation '" + text + "' needs an argument");
    }
    v.Bind(std::move(call));
  }
}

Json FieldTraits<CallbackList>::Write(const CallbackList& v, const StateContext& ctx) {
  Json out = Json::array();
  for (const auto& call : v.Bound()) {
    Json c = {{"target", call.target ? Json(ctx.IdOf(call.target.Get())) : Json(nullptr)}, {"call", call.text}};
    std::visit(
        [&](const auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, std::monostate>) {
          } else if constexpr (std::is_same_v<A, Handle<Object>>) {
            c["arg"] = a ? Json(ctx.IdOf(a.Get())) : Json(nullptr);
          } else if constexpr (std::is_same_v<A, float>) {
            c["arg"] = static_cast<double>(a);
          } else {
            c["arg"] = a;
          }
        },
        call.arg);
    out.push_back(std::move(c));
  }
  return out;
}

// ---- registry ----

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo* type, bool isAsset) {
  _byName[type->name] = type;
  _isAsset[type] = isAsset;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

bool TypeRegistry::IsAsset(const TypeInfo* type) const {
  auto it = _isAsset.find(type);
  return it != _isAsset.end() && it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : _byName) out.push_back(t);
  return out;
}

std::vector<const FieldInfo*> TypeRegistry::FieldsOf(const TypeInfo* type) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = type; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out.insert(out.end(), (*it)->fields.begin(), (*it)->fields.end());
  }
  return out;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo* type, std::string_view name) {
  for (const TypeInfo* t = type; t; t = t->base) {
    for (const FieldInfo* f : t->fields) {
      if (f->name == name) return f;
    }
  }
  return nullptr;
}

const FieldInfo* FieldStore::Keep(std::unique_ptr<FieldInfo> f) {
  auto& owned = TypeRegistry::Instance()._ownedFields;
  owned.push_back(std::move(f));
  return owned.back().get();
}

}  // namespace tf
