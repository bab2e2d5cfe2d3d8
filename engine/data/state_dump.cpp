/*
 * Walks a world and builds one JSON document from its time, active scene, loaded assets and
 * objects. Component and asset fields are written by the functions registered with their types,
 * while a context object turns object references into ids. The builders insert raw values, and a
 * single rounding pass runs over the finished tree. The text form is that same document,
 * serialised.
 */
#include "engine/data/state_dump.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/type_registry.h"

namespace tf {

namespace {
// With no SceneIds module the id becomes the path of names from the root, such as
// "Level/Turret/Gun"; siblings of the same name then share an id. A null object gives an empty
// string.
class IdsContext final : public StateContext {
 public:
  explicit IdsContext(const SceneIds* ids) : _ids(ids) {}
  std::string IdOf(const Object* object) const override {
    if (!object) return {};
    if (_ids) return _ids->IdOf(object);
    std::string path = object->Name();
    for (const Object* p = object->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
  }

 private:
  const SceneIds* _ids;
};

StateJson Vec(const Vec3& v) {
  // Widening a float exposes its error, 0.1f becoming 0.100000001..., which RoundFloats later
  // brings back to 0.1.
  return StateJson::array({static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
}

StateJson ComponentState(const Component& c, const StateContext& ctx) {
  StateJson out = StateJson::object();
  const TypeInfo* type = c.Type();
  // A component without type information still gets every key, with a null type and empty fields,
  // so the document keeps its shape.
  out["type"] = type ? StateJson(type->name) : StateJson(nullptr);
  out["enabled"] = c.Enabled();
  // Fields in registration order, bases first.
  StateJson fields = StateJson::object();
  if (type) {
    for (const FieldInfo* f : TypeRegistry::FieldsOf(type)) {
      // The registered writer casts this pointer back to Component before going down to the
      // concrete class, so it has to be made from a Component pointer, not a derived one.
      fields[f->name] = StateJson(f->write(static_cast<const void*>(&c), ctx));
    }
  }
  out["fields"] = std::move(fields);
  return out;
}

// A shared asset (undo points, game events, player data...) with its registered fields.
StateJson AssetState(const Asset& asset, const StateContext& ctx) {
  StateJson out = StateJson::object();
  const TypeInfo* type = asset.Type();
  out["name"] = asset.Name();
  out["type"] = type ? StateJson(type->name) : StateJson(nullptr);
  StateJson fields = StateJson::object();
  if (type) {
    for (const FieldInfo* f : TypeRegistry::FieldsOf(type)) {
      // Made from an Asset pointer for the same reason: the writers of asset types cast back to
      // Asset first.
      fields[f->name] = StateJson(f->write(static_cast<const void*>(&asset), ctx));
    }
  }
  out["fields"] = std::move(fields);
  return out;
}

StateJson ObjectState(const Object& o, const StateContext& ctx) {
  StateJson out = StateJson::object();
  const Transform& t = o.GetTransform();
  out["id"] = ctx.IdOf(&o);
  out["name"] = o.Name();
  out["parent"] = o.Parent() ? StateJson(ctx.IdOf(o.Parent())) : StateJson(nullptr);
  out["tag"] = o.Tag();
  out["layer"] = o.Layer();
  out["active"] = o.ActiveSelf();
  out["position"] = Vec(t.Position());
  out["rotation"] = Vec(t.EulerAngles());
  out["scale"] = Vec(t.LossyScale());
  StateJson components = StateJson::array();
  for (const auto& c : o.Components()) components.push_back(ComponentState(*c, ctx));
  out["components"] = std::move(components);
  return out;
}
}  // namespace

void RoundFloats(StateJson& doc) {
  if (doc.is_number_float()) {
    const double v = doc.get<double>();
    // Non-finite and huge values stay as they are. At 1e12 the scaled number would be 1e16, past
    // the 2^53 up to which a double holds each whole number.
    if (std::isfinite(v) && std::abs(v) < 1e12) {
      // 1.23456 scales to 12345.6, rounds to 12346 and ends as 1.2346. A value like -0.00001
      // rounds to negative zero, which the next line replaces.
      double r = std::round(v * 10000.0) / 10000.0;
      if (r == 0.0) r = 0.0;  // no "-0.0"
      doc = r;
    }
  } else if (doc.is_array() || doc.is_object()) {
    for (auto& item : doc) RoundFloats(item);
  }
}

StateJson WorldState(World& world) {
  const IdsContext ctx(world.FindModule<SceneIds>());
  StateJson out = StateJson::object();
  out["frame"] = world.GetTime().frameCount;
  out["time"] = world.GetTime().time;
  // Without a scene manager both keys are left out rather than set to null.
  if (auto* scenes = world.FindModule<SceneManager>()) {
    out["scene"] = scenes->ActiveSceneName();
    out["buildIndex"] = scenes->ActiveSceneBuildIndex();
  }
  // Loaded assets by name; they live for the run, across scene loads.
  StateJson assets = StateJson::array();
  if (const auto* library = world.FindModule<AssetLibrary>()) {
    for (const auto& [name, asset] : library->All()) {
      if (asset) assets.push_back(AssetState(*asset, ctx));
    }
  }
  out["assets"] = std::move(assets);
  StateJson objects = StateJson::array();
  for (const Object* o : world.Objects()) {
    // Objects already marked for destruction may still be in the list; they are left out.
    if (o && !o->DestroyPending()) objects.push_back(ObjectState(*o, ctx));
  }
  out["objects"] = std::move(objects);
  // Has to come last, once assets and objects are in the tree, or their floats would keep full
  // precision.
  RoundFloats(out);
  return out;
}

std::string WorldStateText(World& world) {
  // Invalid UTF-8 in names must not stop the dump.
  return WorldState(world).dump(2, ' ', false, StateJson::error_handler_t::replace) + "\n";
}

}  // namespace tf
