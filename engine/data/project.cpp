/*
 * Holds the one process-wide set of project settings and replaces it from a JSON file. Parsing
 * lays the file's keys over a fresh copy of the defaults and returns it only if no error was
 * added, so settings in force are never half changed. Applying is a separate step that stores the
 * result and passes layer names and ignored pairs on to Layers. The kill height goes to a world
 * only through its own call.
 */
#include "engine/data/project.h"

#include <algorithm>
#include <cmath>

#include "engine/data/content_check.h"
#include "engine/data/content_source.h"
#include "engine/data/type_registry.h"

#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace tf {

namespace {
// Built from the defaults on the first call, so reading the settings before any project is applied
// works.
ProjectSettings& Current() {
  static ProjectSettings settings = ProjectSettings::Defaults();
  return settings;
}

void Fail(ContentErrors& errors, const std::string& file, const std::string& field, const std::string& what) {
  errors.Add(file, "project", field, what);
}

void ReadLayers(const Json& j, ProjectSettings& out, const std::string& file, ContentErrors& errors) {
  if (!j.is_object()) return Fail(errors, file, "layers", "expected a map from layer number to name");
  // The map replaces the default names instead of adding to them: a layer the file leaves out ends
  // up unnamed in the result.
  out.layerNames.fill("");
  for (auto it = j.begin(); it != j.end(); ++it) {
    int64_t n = -1;
    if (!ParseWholeNumber(it.key(), n) || n < 0 || n >= ProjectSettings::kLayerCount) {
      Fail(errors, file, "layers." + it.key(), "layer numbers run from 0 to 31");
      continue;
    }
    if (!it.value().is_string()) {
      Fail(errors, file, "layers." + it.key(), "expected a layer name");
      continue;
    }
    const std::string name = it.value().get<std::string>();
    // Names must be unique because lookup by name returns the lowest matching number. Empty names
    // are exempt, as many layers may be unnamed.
    if (!name.empty() && out.LayerByName(name) >= 0) {
      Fail(errors, file, "layers." + it.key(), "layer name '" + name + "' is used twice");
      continue;
    }
    out.layerNames[static_cast<size_t>(n)] = name;
  }
}

void ReadTags(const Json& j, ProjectSettings& out, const std::string& file, ContentErrors& errors) {
  if (!j.is_array()) return Fail(errors, file, "tags", "expected a list of tag names");
  out.tags.clear();
  for (const auto& t : j) {
    if (!t.is_string() || t.get<std::string>().empty()) {
      Fail(errors, file, "tags", "every tag is a non-empty string");
      continue;
    }
    if (!out.HasTag(t.get<std::string>())) out.tags.push_back(t.get<std::string>());
  }
  // The engine's own tags are always there: every object starts untagged, and the main camera is
  // found by its tag.
  if (!out.HasTag(Camera::kMainCameraTag)) out.tags.insert(out.tags.begin(), Camera::kMainCameraTag);
  // Inserted after the camera's tag so that it lands in front: a file listing just "Enemy" gives
  // "Untagged", the camera's tag, "Enemy".
  if (!out.HasTag("Untagged")) out.tags.insert(out.tags.begin(), "Untagged");
}

int LayerOf(const Json& j, const ProjectSettings& s) {
  if (j.is_number_integer()) {
    const int64_t n = j.get<int64_t>();
    // The range is tested on the 64-bit value, before narrowing: 4294967296 could otherwise turn
    // into layer 0.
    return n >= 0 && n < ProjectSettings::kLayerCount ? static_cast<int>(n) : -1;
  }
  return j.is_string() ? s.LayerByName(j.get<std::string>()) : -1;
}

// A list of layer names as a mask; every name must be a layer of the project.
void ReadLayerList(const Json& j, const char* key, uint32_t& mask, const ProjectSettings& s, const std::string& file,
                   ContentErrors& errors) {
  if (!j.is_array()) return Fail(errors, file, key, "expected a list of layer names");
  mask = 0;
  for (const auto& name : j) {
    const int layer = name.is_string() ? s.LayerByName(name.get<std::string>()) : -1;
    if (layer < 0) {
      Fail(errors, file, key, "entry " + name.dump() + " is not a layer named in \"layers\"");
      continue;
    }
    // One bit per layer, so layers 3 and 5 give 8 + 32 = 40. The unsigned 1 keeps the shift for
    // layer 31 in range.
    mask |= 1u << layer;
  }
}

void ReadIgnored(const Json& j, ProjectSettings& out, const std::string& file, ContentErrors& errors) {
  if (!j.is_array()) return Fail(errors, file, "ignoreCollisions", "expected a list of [layer, layer] pairs");
  out.ignoredCollisions.clear();
  for (const auto& pair : j) {
    // An entry of the wrong shape gives -1 without being indexed, so the one test below catches it
    // along with unknown layers.
    const int a = pair.is_array() && pair.size() == 2 ? LayerOf(pair[0], out) : -1;
    const int b = pair.is_array() && pair.size() == 2 ? LayerOf(pair[1], out) : -1;
    if (a < 0 || b < 0) {
      Fail(errors, file, "ignoreCollisions", "entry " + pair.dump() + " is not a pair of known layers");
      continue;
    }
    out.ignoredCollisions.emplace_back(a, b);
  }
}
}  // namespace

ProjectSettings ProjectSettings::Defaults() {
  ProjectSettings s;
  for (const EngineLayer& layer : kEngineLayers) s.layerNames[static_cast<size_t>(layer.number)] = layer.name;
  s.tags = {"Untagged", Camera::kMainCameraTag};
  return s;
}

int ProjectSettings::LayerByName(std::string_view name) const {
  // Unnamed layers hold "", so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (layerNames[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const ProjectSettings& CurrentProject() { return Current(); }

std::optional<ProjectSettings> ParseProject(std::string_view bytes, const std::string& file, ContentErrors& errors) {
  // The caller's list may already hold errors from elsewhere, so success is judged by whether it
  // grew, not by whether it is empty.
  const size_t before = errors.Size();
  auto doc = ParseContentJson(bytes, file, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    errors.Add(file, "project", "-", "expected a JSON object");
    return std::nullopt;
  }
  ProjectSettings out = ProjectSettings::Defaults();
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    const std::string& key = it.key();
    if (key == "layers") {
      ReadLayers(it.value(), out, file, errors);
    } else if (key == "tags") {
      ReadTags(it.value(), out, file, errors);
    } else if (key == "killHeight") {
      const double h = it.value().is_number() ? it.value().get<double>() : NAN;
      // A value that is not a number arrives as NAN and fails here too. The bound keeps the cast
      // to float finite, as a float ends near 3.4e38.
      if (!std::isfinite(h) || std::abs(h) > 1e30) {
        Fail(errors, file, "killHeight", "expected a number");
      } else {
        out.killHeight = static_cast<float>(h);
      }
    } else if (key != "ignoreCollisions" && key != "tapTargetLayers" && key != "groundLayers") {
      Fail(errors, file, key, "unknown key");
    }
  }
  // These name layers, so they are read once the names are known.
  if (doc->contains("ignoreCollisions")) ReadIgnored((*doc)["ignoreCollisions"], out, file, errors);
  if (doc->contains("tapTargetLayers")) {
    ReadLayerList((*doc)["tapTargetLayers"], "tapTargetLayers", out.tapTargetMask, out, file, errors);
  }
  if (doc->contains("groundLayers")) ReadLayerList((*doc)["groundLayers"], "groundLayers", out.groundMask, out, file, errors);
  if (errors.Size() != before) return std::nullopt;
  return out;
}

void ApplyProject(const ProjectSettings& settings) {
  Current() = settings;
  // The loop over pairs only switches collisions off, so the reset has to come first or pairs
  // ignored by earlier settings would stay ignored.
  Layers::ResetToDefaults();
  for (int i = 0; i < ProjectSettings::kLayerCount; ++i) Layers::SetName(i, settings.layerNames[static_cast<size_t>(i)]);
  for (const auto& [a, b] : settings.ignoredCollisions) Layers::SetCollides(a, b, false);
}

bool LoadProjectFromContent(ContentErrors& errors) {
  std::string whyNot;
  auto bytes = DiskContentSource().Read(kProjectFile, whyNot);
  // The project file is optional: with no bytes the settings in force stay and the load counts as
  // a success.
  if (!bytes) return true;
  auto settings = ParseProject(*bytes, kProjectFile, errors);
  if (!settings) return false;
  // What the program built on this engine needs of the file (its layer numbers, say).
  const size_t before = errors.Size();
  // Checkers run before the settings are applied, so a refusal leaves the old ones in force; a
  // checker that asks for the current project still sees those.
  ContentCheckers::CheckFile(kProjectFile, *bytes, errors);
  if (errors.Size() != before) return false;
  ApplyProject(*settings);
  return true;
}

// Passes on the value of this moment; applying another project later does not reach the world
// until this is called again.
void ApplyKillHeight(World& world) { world.GetModule<PhysicsWorld>().SetKillHeight(Current().killHeight); }

}  // namespace tf
