#pragma once
// A large level of the shipped prefabs for the frame and load benchmarks: a square of plain tiles
// with the player in the middle, a few twins beside it that copy its moves, and a rock in a
// twin's way. The player walks one way for as long as the benchmark runs (a long walk, as the
// long press gives), so about ten actors move every frame.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_path.h"
#include "engine/core/world.h"
#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "engine/input/gesture_system.h"
#include "engine/physics/physics_world.h"
#include "game/flow/process_state.h"
#include "game/input/swipes.h"

namespace tf::bench {

// The scene JSON of a level of about `tiles` tiles.
inline std::string BigLevelScene(int tiles) {
  using nlohmann::json;
  const int side = static_cast<int>(std::lround(std::sqrt(double(tiles))));
  std::vector<std::string> rows(size_t(side), std::string(size_t(side), 'T'));
  const int mid = side / 2;
  rows[size_t(mid)][size_t(mid)] = 'S';
  for (int k = 1; k <= 4; ++k) rows[size_t(mid + 2 * k)][size_t(mid)] = 'I';  // twins beside the player
  rows[size_t(mid + 2)][size_t(mid + 1)] = 'R';
  rows[size_t(mid - 2)][size_t(mid - 1)] = 'R';
  const json onTile = {{"position", {0, 0.2, 0}}};
  json legend = {
      {"T", "Tile"},
      {"S", json::array({"Tile", {{"prefab", "Player"}, {"id", "player"}, {"transform", onTile}}})},
      {"I", json::array({"Tile", {{"prefab", "Imitator"}, {"transform", onTile}}})},
      {"R", json::array({"Tile", {{"prefab", "Rock"}, {"transform", {{"position", {0, 0.5, 0}}}}}})},
  };
  json scene = {
      {"objects", json::parse(R"([{"id": "input", "name": "Swipes", "components": [{"type": "Swipes"}]},
                                  {"id": "undo", "name": "UndoManager", "components": [{"type": "UndoManager"}]},
                                  {"id": "tiles", "name": "Tiles"}])")},
      {"grids", json::array({{{"name", "tile"}, {"parent", "#tiles"}, {"rows", rows}, {"legend", legend}}})},
  };
  return scene.dump();
}

// The shipped project and content, as a headless run has them.
inline bool PrepareContent() {
  SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
  ResetProcessState();
  ContentErrors errors;
  return LoadProjectFromContent(errors);
}

inline bool LoadBigLevel(World& world, const std::string& scene) {
  world.GetModule<PhysicsWorld>();
  world.GetModule<GestureSystem>();
  return world.GetModule<SceneManager>().LoadTextNow(scene, "scenes/BenchLevel.json");
}

// Keeps a swipe pending, so the player (and the twins with it) steps again as soon as it can.
inline void KeepWalking(GestureDirection direction) {
  if (Swipes::SwipeAwaitsItsMove()) return;
  Swipes::currentlyEndedDirection = direction;
  ++Swipes::pendingSwipeNumber;
}

}  // namespace tf::bench
