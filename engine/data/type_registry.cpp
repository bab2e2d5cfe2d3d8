#include "engine/data/type_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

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

bool EnumKeyFromText(std::type_index type, const std::string& text, int64_t& out) {
  const auto* names = EnumRegistry::Names(type);
  if (!names) return ParseWholeNumber(text, out);
  for (size_t i = 0; i < names->size(); ++i) {
    if ((*names)[i] == text) {
      out = static_cast<int64_t>(i);
      return true;
    }
  }
  int64_t n = 0;
  if (!ParseWholeNumber(text, n) || n < 0 || n >= static_cast<int64_t>(names->size())) return false;
  out = n;
  return true;
}

Json WriteEnumValue(std::type_index type, int64_t value) {
  const auto* names = EnumRegistry::Names(type);
  if (names && value >= 0 && value < static_cast<int64_t>(names->size())) return (*names)[value];
  return value;
}

// ---- scalar fields ----

void FieldTraits<int32_t>::Read(int32_t& v, const Json& j, FieldContext& ctx) {
  if (!j.is_number_integer()) return ctx.Fail("expected an integer");
  // Large unsigned numbers would wrap through int64.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    return ctx.Fail("integer out of 32-bit range");
  }
  const int64_t x = j.get<int64_t>();
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
    return ctx.Fail("integer out of 32-bit range");
  }
  v = static_cast<int32_t>(x);
}

namespace {
// A JSON number as a finite float; false when it is not a number or does not fit.
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

void FieldTraits<float>::Read(float& v, const Json& j, FieldContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number");
  if (!ToFloat(j, v)) return ctx.Fail("number does not fit a float");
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
    if (!ToFloat(j[i], out[i])) {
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

namespace {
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

Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts,
                               std::string_view expected) {
  if (!j.is_string()) {
    ctx.Fail("expected a component reference \"#id\" or \"#id/Type\"");
    return nullptr;
  }
  const std::string ref = j.get<std::string>();
  // "#id/Type": when the last part names a registered type and the object before it has such a
  // component, that is the one; otherwise the whole reference is an object path (a child may be
  // named like a type).
  const size_t slash = ref.rfind('/');
  if (slash != std::string::npos) {
    if (const TypeInfo* named = TypeRegistry::Instance().Find(ref.substr(slash + 1))) {
      if (Object* o = ctx.FindObject(ref.substr(0, slash))) {
        if (Component* c = FirstAccepted(*o, named, accepts)) return c;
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
  Component* c = FirstAccepted(*o, nullptr, accepts);
  if (!c) ctx.Fail("object '" + ref + "' has no component of type " + std::string(expected));
  return c;
}

// ---- callback lists ----
// [{ "target": "#gm", "call": "GameManager.ResetCurrentLevel", "arg": 3 }, ...]

namespace {
bool ReadCallArg(BoundCall& call, ArgKind kind, const Json& a, FieldContext& ctx) {
  const std::string& text = call.text;
  switch (kind) {
    case ArgKind::None:
      ctx.Fail("operation '" + text + "' takes no argument");
      return false;
    case ArgKind::Bool:
      if (!a.is_boolean()) {
        ctx.Fail("argument of '" + text + "' must be true or false");
        return false;
      }
      call.arg = a.get<bool>();
      return true;
    case ArgKind::Int: {
      int32_t i = 0;
      if (!a.is_number_integer()) {
        ctx.Fail("argument of '" + text + "' must be an integer");
        return false;
      }
      FieldTraits<int32_t>::Read(i, a, ctx);
      call.arg = i;
      return true;
    }
    case ArgKind::Float: {
      float f = 0;
      if (!ToFloat(a, f)) {
        ctx.Fail("argument of '" + text + "' must be a number");
        return false;
      }
      call.arg = f;
      return true;
    }
    case ArgKind::String:
      if (!a.is_string()) {
        ctx.Fail("argument of '" + text + "' must be a string");
        return false;
      }
      call.arg = a.get<std::string>();
      return true;
    case ArgKind::ObjectRef: {
      Handle<Object> h;
      FieldTraits<Handle<Object>>::Read(h, a, ctx);
      call.arg = h;
      return true;
    }
  }
  return false;
}

bool HasComponentOfType(const Object& o, const TypeInfo* type) {
  for (const auto& c : o.Components()) {
    if (c->Type() && c->Type()->IsA(type)) return true;
  }
  return false;
}

// The target that stands for the first live holder of the call's type when the call runs.
constexpr const char* kAnyHolder = "*";

// Fills the target of one call: a scene object that has a component of the call's type, or an asset.
bool ReadCallTarget(BoundCall& call, const Json& item, FieldContext& ctx) {
  const std::string& text = call.text;
  if (item.contains("asset")) {
    const Json& name = item["asset"];
    if (!name.is_string()) {
      ctx.Fail("\"asset\" of '" + text + "' must be an asset name");
      return false;
    }
    call.asset = ctx.FindAsset(name.get<std::string>(), call.type);
    if (!call.asset) {
      ctx.Fail("no asset '" + name.get<std::string>() + "'");
      return false;
    }
    if (!call.asset->Type()->IsA(call.type)) {
      ctx.Fail("asset '" + name.get<std::string>() + "' is a " + call.asset->Type()->name + ", not a " + call.type->name);
      return false;
    }
    call.assetOperation = TypeRegistry::Instance().FindAssetOperation(call.type, text.substr(text.find('.') + 1));
    return true;
  }
  if (!item["target"].is_string()) {
    ctx.Fail("target of '" + text + "' must be an object reference \"#id\" or \"*\"");
    return false;
  }
  if (item["target"].get<std::string>() == kAnyHolder) {
    call.anyHolderIn = ctx.SceneWorld();
    if (!call.anyHolderIn) ctx.Fail("target \"*\" of '" + text + "' needs a scene to look in");
    return call.anyHolderIn != nullptr;
  }
  FieldTraits<Handle<Object>>::Read(call.target, item["target"], ctx);
  Object* target = call.target.Get();
  if (!target) return false;
  if (!HasComponentOfType(*target, call.type)) {
    ctx.Fail("target '" + item["target"].get<std::string>() + "' of '" + text + "' has no " + call.type->name + " component");
    return false;
  }
  return true;
}

// "Type.Operation" to the type and its operation (component or asset); false after a report.
bool ReadCallName(BoundCall& call, ArgKind& kind, bool& onAsset, FieldContext& ctx) {
  const std::string& text = call.text;
  const size_t dot = text.find('.');
  if (dot == std::string::npos) {
    ctx.Fail("call '" + text + "' is not Type.Operation");
    return false;
  }
  const TypeInfo* type = TypeRegistry::Instance().Find(text.substr(0, dot));
  if (!type) {
    ctx.Fail("unknown type '" + text.substr(0, dot) + "' in call '" + text + "'");
    return false;
  }
  call.type = type;
  const std::string opName = text.substr(dot + 1);
  onAsset = TypeRegistry::Instance().IsAsset(type);
  if (onAsset) {
    const AssetOperation* op = TypeRegistry::Instance().FindAssetOperation(type, opName);
    if (!op) {
      ctx.Fail("type " + type->name + " has no operation '" + opName + "'");
      return false;
    }
    kind = op->argKind;
    return true;
  }
  const OperationInfo* op = type->FindOperation(opName);
  if (!op) {
    ctx.Fail("type " + type->name + " has no operation '" + opName + "'");
    return false;
  }
  call.operation = op;
  kind = op->argKind;
  return true;
}
}  // namespace

void FieldTraits<CallbackList>::Read(CallbackList& v, const Json& j, FieldContext& ctx) {
  if (!j.is_array()) return ctx.Fail("expected a list of calls");
  v.ClearBound();
  for (const auto& item : j) {
    if (!item.is_object() || !item.contains("call") || !item["call"].is_string()) {
      return ctx.Fail("a call needs \"call\": \"Type.Operation\" and a \"target\" (or \"asset\")");
    }
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (it.key() != "target" && it.key() != "asset" && it.key() != "call" && it.key() != "arg") {
        return ctx.Fail("unknown key '" + it.key() + "' in a call");
      }
    }
    BoundCall call;
    call.text = item["call"].get<std::string>();
    ArgKind kind = ArgKind::None;
    bool onAsset = false;
    if (!ReadCallName(call, kind, onAsset, ctx)) return;
    if (onAsset != item.contains("asset") || item.contains("target") == item.contains("asset")) {
      return ctx.Fail(onAsset ? "call '" + call.text + "' on an asset type needs \"asset\": name"
                              : "call '" + call.text + "' needs \"target\": \"#id\"");
    }
    if (!ReadCallTarget(call, item, ctx)) return;
    if (item.contains("arg")) {
      if (!ReadCallArg(call, kind, item["arg"], ctx)) return;
    } else if (kind != ArgKind::None) {
      return ctx.Fail("operation '" + call.text + "' needs an argument");
    }
    v.Bind(std::move(call));
  }
}

Json FieldTraits<CallbackList>::Write(const CallbackList& v, const StateContext& ctx) {
  Json out = Json::array();
  for (const auto& call : v.Bound()) {
    Json c = Json::object();
    if (call.asset) {
      c["asset"] = call.asset->Name();
    } else {
      c["target"] = call.anyHolderIn ? Json(kAnyHolder) : call.target ? Json(ctx.IdOf(call.target.Get())) : Json(nullptr);
    }
    c["call"] = call.text;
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
  auto [it, added] = _byName.emplace(type->name, type);
  if (!added && it->second != type) {
    Log::ErrorF("type registry: a second type named '{}' is ignored; content keeps the first", type->name);
    return;
  }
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
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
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

void TypeRegistry::SetAssetFactory(const TypeInfo* type, std::function<std::shared_ptr<Asset>()> create) {
  _assets[type].create = std::move(create);
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(const TypeInfo* type) const {
  auto it = _assets.find(type);
  return it != _assets.end() && it->second.create ? it->second.create() : nullptr;
}

void TypeRegistry::AddAssetOperation(const TypeInfo* type, AssetOperation op) {
  _assets[type].operations.push_back(std::make_unique<AssetOperation>(std::move(op)));
}

const AssetOperation* TypeRegistry::FindAssetOperation(const TypeInfo* type, std::string_view name) const {
  for (const TypeInfo* t = type; t; t = t->base) {
    auto it = _assets.find(t);
    if (it == _assets.end()) continue;
    for (const auto& op : it->second.operations) {
      if (op->name == name) return op.get();
    }
  }
  return nullptr;
}

bool ParseWholeNumber(const std::string& text, int64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const int d = text[i] - '0';
    if (v > (std::numeric_limits<int64_t>::max() - d) / 10) return false;
    v = v * 10 + d;
  }
  out = text[0] == '-' ? -v : v;
  return true;
}

const FieldInfo* FieldStore::Keep(std::unique_ptr<FieldInfo> f) {
  auto& owned = TypeRegistry::Instance()._ownedFields;
  owned.push_back(std::move(f));
  return owned.back().get();
}

}  // namespace tf
