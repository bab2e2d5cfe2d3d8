/*
 * Holds the project file to the layer and tag constants that the game's code is built on. Layers
 * the code addresses by number must carry the expected name at exactly that number, while the rock
 * and tap layers and the tags need only exist under their names. Two layer masks of the project
 * are then tested for the layers used with them. Every mismatch becomes its own error and checking
 * goes on, so one run reports them together.
 */
#include "game/common/project_layers.h"

#include <string>
#include <string_view>

#include "engine/data/content_check.h"
#include "engine/data/project.h"

namespace tf {

namespace {

void ReportProjectNeed(ContentErrors& errors, const std::string& file, const std::string& field, const std::string& what) {
  errors.Add(file, "project", field, what);
}

// The number indexes layerNames directly, so it must lie within that array. If layer 16 were named
// "Tile", the error would go to field "layers.16" and quote both names.
void NeedLayerAt(const ProjectSettings& s, int layer, const char* name, const std::string& file, ContentErrors& errors) {
  const std::string& named = s.layerNames[static_cast<size_t>(layer)];
  if (named == name) return;
  ReportProjectNeed(errors, file, "layers." + std::to_string(layer),
       "the game needs layer " + std::to_string(layer) + " named \"" + name + "\"" +
           (named.empty() ? std::string(" (it is unnamed)") : " (it is named \"" + named + "\")"));
}

void NeedLayer(const ProjectSettings& s, const char* name, const std::string& file, ContentErrors& errors) {
  if (s.LayerByName(name) < 0) ReportProjectNeed(errors, file, "layers", std::string("the game needs a layer named \"") + name + "\"");
}

void NeedTag(const ProjectSettings& s, const char* tag, const std::string& file, ContentErrors& errors) {
  if (!s.HasTag(tag)) ReportProjectNeed(errors, file, "tags", std::string("the game needs the tag \"") + tag + "\"");
}

// Tests the bit of the layer's actual number: with "Tile" at 10, the ground mask must contain 1 <<
// 10 (0x400). A layer that does not exist is passed over, because the caller has already reported
// it by name and a negative number cannot be shifted by.
void NeedInMask(const ProjectSettings& s, uint32_t mask, const char* key, const char* layerName, const std::string& file,
                ContentErrors& errors) {
  const int layer = s.LayerByName(layerName);
  if (layer >= 0 && !((mask >> layer) & 1u)) {
    ReportProjectNeed(errors, file, key, std::string("should list \"") + layerName + "\", the layer the game's own code uses there");
  }
}

// The game's layer numbers and names, its tags, and the front end's tap and ground layers where
// the game's own code looks for the same things.
void CheckProjectLayers(const std::string& file, std::string_view bytes, ContentErrors& errors) {
  ContentErrors parseErrors;  // a file that does not parse is reported by the engine's own check
  const auto s = ParseProject(bytes, file, parseErrors);
  if (!s) return;
  using L = ProjectLayers;
  NeedLayerAt(*s, L::kTileLayer, L::kTileLayerName, file, errors);
  NeedLayerAt(*s, L::kLockedTileLayer, L::kLockedTileLayerName, file, errors);
  NeedLayerAt(*s, L::kPlayerLayer, L::kPlayerLayerName, file, errors);
  NeedLayerAt(*s, L::kImitatorLayer, L::kImitatorLayerName, file, errors);
  NeedLayer(*s, L::kRockLayerName, file, errors);
  NeedLayer(*s, L::kTapReactableLayerName, file, errors);
  for (const char* tag : {ProjectTags::kPlayer, ProjectTags::kImitator, ProjectTags::kGroundChecker,
                          ProjectTags::kFinishPoint, ProjectTags::kStartingPoint, ProjectTags::kRock}) {
    NeedTag(*s, tag, file, errors);
  }
  NeedInMask(*s, s->tapTargetMask, "tapTargetLayers", L::kTapReactableLayerName, file, errors);
  NeedInMask(*s, s->groundMask, "groundLayers", L::kTileLayerName, file, errors);
}

// Initialising this constant is what runs the registration; nothing reads its value.
const bool kProjectLayersCheckRegistered = [] {
  ContentCheckers::Register(kProjectFile, CheckProjectLayers);
  return true;
}();

}  // namespace

}  // namespace tf
