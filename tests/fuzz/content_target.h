#pragma once
// The content readers' fuzz entry, shared by the test that feeds it mutations of real content and
// by the libFuzzer target fuzz/content.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/build_list.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/data/script.h"

namespace tf::fuzz {

const char* const kTile = R"({"name": "Tile", "layer": "Tile", "children": [{"id": "mesh", "name": "Mesh"}]})";
const char* const kRock = R"({"name": "Rock", "tag": "Rock", "children": [{"prefab": "Tile"}]})";
const char* const kEvent = R"({"type": "GameEvent"})";

const char* const kSeedScene = R"({
  "objects": [
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 8, 6], "rotation": [40, 135, 0]},
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 12}]},
    {"id": "listener", "components": [{"type": "GameEventListener", "gameEvent": "UndoEvent",
      "response": [{"target": "#camera", "call": "Camera.SetOrthographicSize", "arg": 10}]}]},
    {"id": "r", "prefab": "Rock", "overrides": {"Tile/Mesh": {"active": false}}, "components": [{"type": "Button", "onClick": []}]}
  ],
  "grids": [{"name": "g", "rows": ["TT.", "RTT"], "legend": {"T": "Tile", "R": ["Tile", {"prefab": "Rock", "transform": {"position": [0, 0.5, 0]}}]}}]
})";

const char* const kSeedProject = R"({"layers": {"0": "Default", "10": "Tile"}, "tags": ["Untagged", "Rock"], "ignoreCollisions": [["Tile", 0]], "killHeight": -5})";
const char* const kSeedBuild = R"({"scenes": ["scenes/Menu.json", "scenes/A.json"]})";
const char* const kSeedScript = "frames 2\nkey T down\ncall #camera Camera.SetOrthographicSize 3\nwait 0.1\n# done\n";

// The seed scene's layers and tags, so that mutated scenes get past them.
inline void ApplySeedProject() {
  tf::ContentErrors errors;
  if (auto project = tf::ParseProject(kSeedProject, "project.json", errors)) tf::ApplyProject(*project);
}

// The first byte chooses the reader: a scene (with prefabs and assets beside it), a project file,
// a build list or a script.
inline int FuzzContent(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  tf::ContentErrors errors;
  switch (data[0] % 4) {
    case 0: {
      ApplySeedProject();
      tf::MemoryContent source;
      source.Add("prefabs/Tile.json", kTile);
      source.Add("prefabs/Rock.json", kRock);
      source.Add("assets/UndoEvent.json", kEvent);
      tf::World world;
      tf::LoadSceneAdditive(world, text, "scenes/Fuzz.json", source, errors);
      for (int i = 0; i < 2; ++i) world.Step();
      break;
    }
    case 1:
      tf::ParseProject(text, "project.json", errors);
      break;
    case 2:
      tf::ParseBuildList(text, "build.json", errors);
      break;
    default: {
      std::vector<tf::ScriptLine> lines;
      std::string error;
      tf::ParseScript(text, "fuzz.script", lines, error);
      break;
    }
  }
  return 0;
}

}  // namespace tf::fuzz
