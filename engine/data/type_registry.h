#pragma once
// The type registry: every component and asset type says, in one place beside its class, its
// name, its data fields (set from content files) and its bindable operations (called from
// content: button clicks, tween ends, animation events, messages by name).
//
//   // beside the class, in its .cpp:
//   TF_REGISTER_COMPONENT(ActorMovement) {
//     type.Base<ActorMovementBase>()
//         .Field("moveSpeed", &ActorMovement::moveSpeed)
//         .Field("currentMoveAxis", &ActorMovement::currentMoveAxis)
//         .Op("StopMoveAlongAxis", &ActorMovement::StopMoveAlongAxis);
//   }
//   // in the class:  TF_COMPONENT(ActorMovement)
//
// Enumerations used as fields register their member names once:
//   TF_REGISTER_ENUM(MoveAxes, "FORWARD", "BACKWARD", "LEFT", "RIGHT", "NONE");
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/data/callback_list.h"
#include "engine/physics/layer_mask.h"

namespace tf {

class World;
using Json = nlohmann::json;

// What a field reader may ask of the loader: ids, assets, and where to report problems.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // "#id" (or "#id/child/path") to an object of the scene being loaded; null when absent.
  virtual Object* FindObject(std::string_view ref) = 0;
  virtual std::shared_ptr<Asset> FindAsset(std::string_view name, const TypeInfo* type) = 0;
  // Resolves a content path (inside content/ only); empty on a rejected path.
  virtual std::string ResolvePath(std::string_view relative) = 0;
  // Records a problem with the current field; loading stops once the file is read.
  virtual void Fail(std::string_view what) = 0;
  // The world a scene is loaded into; null where there is none (assets, lone fields).
  virtual World* SceneWorld() { return nullptr; }
};

// What a state writer may ask: the content id of an object, or its name when it has none.
class StateContext {
 public:
  virtual ~StateContext() = default;
  virtual std::string IdOf(const Object* object) const = 0;
};

enum class FieldKind {
  Bool, Int, Float, String, Enum, Vec3, Color, LayerMask, List, Map, ObjectRef, ComponentRef, AssetRef, Callback
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // Reads the content value into the field of `target` (a Component* or Asset*).
  std::function<void(void* target, const Json& value, FieldContext& ctx)> read;
  // The field's current value, for state dumps.
  std::function<Json(const void* target, const StateContext& ctx)> write;
  // A process-wide value shared by every instance (read and written without a target).
  bool isStatic = false;
};

// ---- enumerations by name ----

class EnumRegistry {
 public:
  static void Register(std::type_index type, std::vector<std::string> names);
  static const std::vector<std::string>* Names(std::type_index type);
};

template <class E>
struct EnumRegistrar {
  explicit EnumRegistrar(std::vector<std::string> names) { EnumRegistry::Register(typeid(E), std::move(names)); }
};

// ---- how each field type reads and writes ----

template <class T, class = void>
struct FieldTraits;  // unsupported field type: no specialisation

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void Read(bool& v, const Json& j, FieldContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    v = j.get<bool>();
  }
  static Json Write(const bool& v, const StateContext&) { return v; }
};

template <>
struct FieldTraits<int32_t> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void Read(int32_t& v, const Json& j, FieldContext& ctx);
  static Json Write(const int32_t& v, const StateContext&) { return v; }
};

template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static void Read(float& v, const Json& j, FieldContext& ctx);
  static Json Write(const float& v, const StateContext&);
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static void Read(std::string& v, const Json& j, FieldContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, const StateContext&) { return v; }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static void Read(Vec3& v, const Json& j, FieldContext& ctx);
  static Json Write(const Vec3& v, const StateContext&);
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static void Read(Color& v, const Json& j, FieldContext& ctx);
  static Json Write(const Color& v, const StateContext&);
};

// A layer mask: one layer name ("Walls"), a list of them (["Walls", "Floor"]), or the bits as a
// number. Written back as the list of names (the number when a set layer has no name).
template <>
struct FieldTraits<LayerMask> {
  static constexpr FieldKind kind = FieldKind::LayerMask;
  static void Read(LayerMask& v, const Json& j, FieldContext& ctx);
  static Json Write(const LayerMask& v, const StateContext&);
};

// Enumerations: by member name, or by number.
void ReadEnumValue(std::type_index type, int64_t& out, const Json& j, FieldContext& ctx);
Json WriteEnumValue(std::type_index type, int64_t value);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void Read(E& v, const Json& j, FieldContext& ctx) {
    int64_t raw = static_cast<int64_t>(v);
    ReadEnumValue(typeid(E), raw, j, ctx);
    v = static_cast<E>(raw);
  }
  static Json Write(const E& v, const StateContext&) { return WriteEnumValue(typeid(E), static_cast<int64_t>(v)); }
};

// A reference to a scene object: "#id".
template <>
struct FieldTraits<Handle<Object>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static void Read(Handle<Object>& v, const Json& j, FieldContext& ctx);
  static Json Write(const Handle<Object>& v, const StateContext& ctx);
};

// A reference to a component on a given object: "#id" (first component of the type on it)
// or "#id/Type".
Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts);
// The same, naming the expected type in its messages.
Component* ResolveComponentRef(const Json& j, FieldContext& ctx, const std::function<bool(Component&)>& accepts,
                               std::string_view expected);

template <class C, class = void>
struct HasStaticType : std::false_type {};
template <class C>
struct HasStaticType<C, std::void_t<decltype(C::StaticType())>> : std::true_type {};

template <class C>
std::string_view ExpectedTypeName() {
  if constexpr (HasStaticType<C>::value) {
    return C::StaticType()->name;
  } else {
    return "the expected type";
  }
}

template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<!std::is_same_v<C, Object>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void Read(Handle<C>& v, const Json& j, FieldContext& ctx) {
    if (j.is_null()) return v.Reset();
    Component* c = ResolveComponentRef(
        j, ctx, [](Component& comp) { return dynamic_cast<C*>(&comp) != nullptr; }, ExpectedTypeName<C>());
    v.Reset(c ? dynamic_cast<C*>(c) : nullptr);
  }
  static Json Write(const Handle<C>& v, const StateContext& ctx) {
    C* c = v.Get();
    auto* comp = dynamic_cast<Component*>(c);
    return comp ? Json(ctx.IdOf(&comp->GetObject())) : Json(nullptr);
  }
};

// A shared asset by name (content/assets/<name>.json).
template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static constexpr FieldKind kind = FieldKind::AssetRef;
  static void Read(std::shared_ptr<A>& v, const Json& j, FieldContext& ctx) {
    if (j.is_null()) return v.reset();
    if (!j.is_string()) return ctx.Fail("expected an asset name");
    const std::string& name = j.get_ref<const std::string&>();
    std::shared_ptr<Asset> found = ctx.FindAsset(name, A::StaticType());
    if (!found) return ctx.Fail("no asset '" + name + "'");
    auto asset = std::dynamic_pointer_cast<A>(found);
    if (!asset) return ctx.Fail("asset '" + name + "' is a " + found->Type()->name + ", not a " + A::StaticType()->name);
    v = std::move(asset);
  }
  static Json Write(const std::shared_ptr<A>& v, const StateContext&) { return v ? Json(v->Name()) : Json(nullptr); }
};

template <>
struct FieldTraits<CallbackList> {
  static constexpr FieldKind kind = FieldKind::Callback;
  static void Read(CallbackList& v, const Json& j, FieldContext& ctx);
  static Json Write(const CallbackList& v, const StateContext& ctx);
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void Read(std::vector<T>& v, const Json& j, FieldContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list");
    v.clear();
    v.reserve(j.size());
    for (const auto& item : j) {
      T value{};
      FieldTraits<T>::Read(value, item, ctx);
      v.push_back(std::move(value));
    }
  }
  static Json Write(const std::vector<T>& v, const StateContext& ctx) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldTraits<T>::Write(item, ctx));
    return out;
  }
};

// A JSON number as a finite float; false when it is not a number or does not fit.
bool JsonToFloat(const Json& j, float& out);

// Parses a whole decimal integer that fits K (map keys are JSON strings).
bool ParseWholeNumber(const std::string& text, int64_t& out);
// An enumeration map key: a member name, or a member's number.
bool EnumKeyFromText(std::type_index type, const std::string& text, int64_t& out);
template <class K>
bool ReadIntegerKey(const std::string& text, K& key) {
  int64_t v = 0;
  if (!ParseWholeNumber(text, v)) return false;
  if (v < static_cast<int64_t>(std::numeric_limits<K>::min()) || v > static_cast<int64_t>(std::numeric_limits<K>::max())) {
    return false;
  }
  key = static_cast<K>(v);
  return true;
}

// Maps have string or integer keys; in content they are JSON objects.
template <class K, class V>
struct FieldTraits<std::map<K, V>> {
  static constexpr FieldKind kind = FieldKind::Map;
  static void Read(std::map<K, V>& m, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected a map");
    m.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      K key{};
      if constexpr (std::is_same_v<K, std::string>) {
        key = it.key();
      } else if constexpr (std::is_enum_v<K>) {
        int64_t raw = 0;
        if (!EnumKeyFromText(typeid(K), it.key(), raw)) return ctx.Fail("map key '" + it.key() + "' is no member of the enumeration");
        key = static_cast<K>(raw);
      } else {
        if (!ReadIntegerKey(it.key(), key)) return ctx.Fail("map key '" + it.key() + "' is not a whole number in range");
      }
      V value{};
      FieldTraits<V>::Read(value, it.value(), ctx);
      m.emplace(std::move(key), std::move(value));
    }
  }
  static Json Write(const std::map<K, V>& m, const StateContext& ctx) {
    Json out = Json::object();
    for (const auto& [k, v] : m) {
      if constexpr (std::is_same_v<K, std::string>) {
        out[k] = FieldTraits<V>::Write(v, ctx);
      } else if constexpr (std::is_enum_v<K>) {
        const Json name = WriteEnumValue(typeid(K), static_cast<int64_t>(k));
        out[name.is_string() ? name.get<std::string>() : name.dump()] = FieldTraits<V>::Write(v, ctx);
      } else {
        out[std::to_string(k)] = FieldTraits<V>::Write(v, ctx);
      }
    }
    return out;
  }
};

// ---- the registry ----

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  // A second type under a name already taken is refused and reported (the first one stays).
  void Add(TypeInfo* type, bool isAsset);
  const TypeInfo* Find(std::string_view name) const;
  bool IsAsset(const TypeInfo* type) const;
  // Sorted by name, so that anything walking the registry is deterministic.
  std::vector<const TypeInfo*> All() const;
  // Every field of a type, its bases' first.
  static std::vector<const FieldInfo*> FieldsOf(const TypeInfo* type);
  static const FieldInfo* FindField(const TypeInfo* type, std::string_view name);

  // Assets: how to make a fresh one, and their bindable operations (bases searched too).
  void SetAssetFactory(const TypeInfo* type, std::function<std::shared_ptr<Asset>()> create);
  std::shared_ptr<Asset> CreateAsset(const TypeInfo* type) const;
  void AddAssetOperation(const TypeInfo* type, AssetOperation op);
  const AssetOperation* FindAssetOperation(const TypeInfo* type, std::string_view name) const;

 private:
  struct AssetExtras {
    std::function<std::shared_ptr<Asset>()> create;
    std::vector<std::unique_ptr<AssetOperation>> operations;
  };
  std::unordered_map<std::string, TypeInfo*> _byName;
  std::unordered_map<const TypeInfo*, bool> _isAsset;
  std::unordered_map<const TypeInfo*, AssetExtras> _assets;
  std::vector<std::unique_ptr<FieldInfo>> _ownedFields;
  friend struct FieldStore;
};

// Owns FieldInfo records for the builders.
struct FieldStore {
  static const FieldInfo* Keep(std::unique_ptr<FieldInfo> f);
};

template <class T>
struct ArgOf;
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<int32_t> {
  static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
};
template <>
struct ArgOf<Handle<Object>> {
  static constexpr ArgKind kind = ArgKind::ObjectRef;
};
template <>
struct ArgOf<Object*> {
  static constexpr ArgKind kind = ArgKind::ObjectRef;
};

// Fills one TypeInfo; T is the component or asset class.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class B>
  TypeBuilder& Base() {
    _info.base = B::StaticType();
    return *this;
  }

  // The member may be declared on a base of T.
  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    auto f = std::make_unique<FieldInfo>();
    f->name = name;
    f->kind = FieldTraits<M>::kind;
    f->read = [member](void* target, const Json& j, FieldContext& ctx) {
      FieldTraits<M>::Read(static_cast<T*>(Cast(target))->*member, j, ctx);
    };
    f->write = [member](const void* target, const StateContext& ctx) {
      return FieldTraits<M>::Write(static_cast<const T*>(Cast(target))->*member, ctx);
    };
    _info.fields.push_back(FieldStore::Keep(std::move(f)));
    return *this;
  }

  // A static field (shared by all instances), e.g. a process-wide value.
  template <class M>
  TypeBuilder& StaticField(const char* name, M* variable) {
    auto f = std::make_unique<FieldInfo>();
    f->name = name;
    f->kind = FieldTraits<M>::kind;
    f->read = [variable](void*, const Json& j, FieldContext& ctx) { FieldTraits<M>::Read(*variable, j, ctx); };
    f->write = [variable](const void*, const StateContext& ctx) { return FieldTraits<M>::Write(*variable, ctx); };
    f->isStatic = true;
    _info.fields.push_back(FieldStore::Keep(std::move(f)));
    return *this;
  }

  // Operations with no argument or one of bool, int, float, string, object; const ones too.
  // On an asset type they become asset operations (callable from bindings and scripts).
  // The member may be declared on a base of T.
  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    return Add(name, ArgKind::None, [fn](T& t, const Arg&) { (t.*fn)(); });
  }
  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*fn)() const) {
    static_assert(std::is_base_of_v<C, T>);
    return Add(name, ArgKind::None, [fn](T& t, const Arg&) { (t.*fn)(); });
  }
  template <class R, class C, class A>
  TypeBuilder& Op(const char* name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    return Add(name, ArgOf<Plain>::kind, [fn](T& t, const Arg& a) { (t.*fn)(ArgAs<Plain>(a)); });
  }
  template <class R, class C, class A>
  TypeBuilder& Op(const char* name, R (C::*fn)(A) const) {
    static_assert(std::is_base_of_v<C, T>);
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    return Add(name, ArgOf<Plain>::kind, [fn](T& t, const Arg& a) { (t.*fn)(ArgAs<Plain>(a)); });
  }
  // Anything else: a lambda taking the component (or asset) and the argument.
  TypeBuilder& Op(const char* name, ArgKind kind, std::function<void(T&, const Arg&)> fn) {
    return Add(name, kind, std::move(fn));
  }

  template <class A>
  static A ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<A, Object*>) {
      const auto* h = std::get_if<Handle<Object>>(&a);
      return h ? h->Get() : nullptr;
    } else {
      const auto* v = std::get_if<A>(&a);
      return v ? *v : A{};
    }
  }

 private:
  TypeBuilder& Add(const char* name, ArgKind kind, std::function<void(T&, const Arg&)> fn) {
    if constexpr (std::is_base_of_v<Component, T>) {
      _info.operations.push_back(
          {name, kind, [fn = std::move(fn)](Component& c, const Arg& a) { fn(static_cast<T&>(c), a); }});
    } else {
      static_assert(std::is_base_of_v<Asset, T>, "registered types are components or assets");
      TypeRegistry::Instance().AddAssetOperation(
          &_info, {name, kind, [fn = std::move(fn)](Asset& asset, const Arg& a) { fn(static_cast<T&>(asset), a); }});
    }
    return *this;
  }
  static void* Cast(void* target) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(target));
    } else {
      return static_cast<T*>(static_cast<Asset*>(target));
    }
  }
  static const void* Cast(const void* target) { return Cast(const_cast<void*>(target)); }
  TypeInfo& _info;
};

template <class T>
struct TypeRegistrar {
  TypeRegistrar(void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = T::MutableType();
    TypeBuilder<T> builder(info);
    describe(builder);
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_base_of_v<Component, T>) {
        info.create = [](Object& o) -> Component* { return &o.AddComponent<T>(); };
      } else {
        TypeRegistry::Instance().SetAssetFactory(&info, [] { return std::shared_ptr<Asset>(std::make_shared<T>()); });
      }
    }
    TypeRegistry::Instance().Add(&info, std::is_base_of_v<Asset, T>);
  }
};

}  // namespace tf

// In the class body: gives the class its TypeInfo and reports it through Type().
#define TF_COMPONENT(T) TF_TYPE_INFO_BODY(T)

// Beside the class, in one .cpp: describes its base, fields and operations.
#define TF_REGISTER_COMPONENT(T)                                              \
  static void TfDescribe_##T(::tf::TypeBuilder<T>& type);                     \
  static const ::tf::TypeRegistrar<T> tfRegistrar_##T{&TfDescribe_##T};       \
  static void TfDescribe_##T([[maybe_unused]] ::tf::TypeBuilder<T>& type)

#define TF_REGISTER_ENUM(E, ...) \
  static const ::tf::EnumRegistrar<E> tfEnumRegistrar_##E { std::vector<std::string>{__VA_ARGS__} }
