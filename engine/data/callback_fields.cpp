// Callback lists in content: [{ "target": "#gm", "call": "GameManager.ResetCurrentLevel", "arg": 3 }, ...]
#include <string>
#include <variant>

#include "engine/data/type_registry.h"

namespace tf {

namespace {
// The operation's declared kind, not the JSON value, decides which type is stored in call.arg. A
// value of the wrong JSON type is reported with the call's text and gives false, which makes the
// caller stop reading the list.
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
    // The type test comes first so that the message can name the operation: 3 passes, 3.0 and "3"
    // do not. The shared int32_t field reader then does the conversion.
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
      if (!JsonToFloat(a, f)) {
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
  // Each case above returns, so this is reached only by a kind that has no case.
  return false;
}

// Uses the same IsA test as CallbackList::InvokeOn, so a target accepted here is matched by the
// same rule when the call runs.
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
    // The operation is looked up on call.type and later invoked on this object, so the object must
    // be of that type.
    if (!call.asset->Type()->IsA(call.type)) {
      ctx.Fail("asset '" + name.get<std::string>() + "' is a " + call.asset->Type()->name + ", not a " + call.type->name);
      return false;
    }
    // ReadCallName has already found the dot and this operation, but passed back only its argument
    // kind. For "Sound.Play" the dot is at 5, so substr(6) gives "Play".
    call.assetOperation = TypeRegistry::Instance().FindAssetOperation(call.type, text.substr(text.find('.') + 1));
    return true;
  }
  // The caller has made sure that "target" exists when "asset" does not; indexing a const Json
  // needs the key to be there.
  if (!item["target"].is_string()) {
    ctx.Fail("target of '" + text + "' must be an object reference \"#id\" or \"*\"");
    return false;
  }
  // Only the world is stored. No holder is looked for now, because InvokeBound searches each time
  // the call runs. A context without a scene world cannot support this form.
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
  // Splits at the first dot: in "GameManager.ResetCurrentLevel" it is at 11, giving type
  // "GameManager" and operation "ResetCurrentLevel".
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
  // Component and asset operations are kept in different places. A component's is stored in the
  // call here, an asset's in ReadCallTarget once the asset itself is known.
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

// Replaces the calls bound in content and leaves listeners added by code alone. A value that is
// not an array leaves the old calls in place. After that, reading stops at the first bad call, and
// the good ones before it stay bound.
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
    // Exactly one of the two keys must be present, and it must suit the type. A component call
    // with only "target" passes both tests; having both keys or neither fails the second, and an
    // asset type with only "target" fails the first.
    if (onAsset != item.contains("asset") || item.contains("target") == item.contains("asset")) {
      return ctx.Fail(onAsset ? "call '" + call.text + "' on an asset type needs \"asset\": name"
                              : "call '" + call.text + "' needs \"target\": \"#id\"");
    }
    if (!ReadCallTarget(call, item, ctx)) return;
    // Presence of the key decides, not its value: "arg": null still counts as an argument and is
    // refused by an operation that takes none.
    if (item.contains("arg")) {
      if (!ReadCallArg(call, kind, item["arg"], ctx)) return;
    } else if (kind != ArgKind::None) {
      return ctx.Fail("operation '" + call.text + "' needs an argument");
    }
    v.Bind(std::move(call));
  }
}

// Writes the form that Read accepts, for bound calls only: code listeners have no text to write,
// and calls still waiting for a run to end are not in Bound().
Json FieldTraits<CallbackList>::Write(const CallbackList& v, const StateContext& ctx) {
  Json out = Json::array();
  for (const auto& call : v.Bound()) {
    Json c = Json::object();
    if (call.asset) {
      c["asset"] = call.asset->Name();
    } else {
      // anyHolderIn is tested first because such a call leaves its target handle unset. A target
      // that no longer exists is written as null.
      c["target"] = call.anyHolderIn ? Json(kAnyHolder) : call.target ? Json(ctx.IdOf(call.target.Get())) : Json(nullptr);
    }
    c["call"] = call.text;
    // A call without an argument gets no "arg" key, since Read would refuse one. Widening a float
    // is exact, so 0.1 read from content comes out as 0.10000000149011612.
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
}  // namespace tf
