#pragma once
// The layers and tags by which the game's code meets its content. content/project.json is the
// one list of them; the check registered in project_layers.cpp holds that file to what is
// written here (`tilefall check` and every program start run it), so the two cannot drift.
#include <cstdint>

namespace tf {

struct ProjectLayers {
  // Free tiles; ground checkers recognise tiles by this name.
  static constexpr int kTileLayer = 10;
  static constexpr const char* kTileLayerName = "Tile";
  // Locked tiles, kept out of the tile masks so that a locked tile is never a walking target.
  static constexpr int kLockedTileLayer = 16;
  static constexpr const char* kLockedTileLayerName = "LockedTile";
  // The body colliders of the player and of the imitators.
  static constexpr int kPlayerLayer = 14;
  static constexpr const char* kPlayerLayerName = "Player";
  static constexpr int kImitatorLayer = 17;
  static constexpr const char* kImitatorLayerName = "Imitator";
  static constexpr int32_t kPlayerImitatorMask = (1 << kPlayerLayer) | (1 << kImitatorLayer);  // 0x24000
  // Named, at whatever number the project gives them.
  static constexpr const char* kRockLayerName = "Rock";  // the checkers' default obstacle layer
  static constexpr const char* kTapReactableLayerName = "TapReactable";
};

struct ProjectTags {
  static constexpr const char* kPlayer = "Player";
  static constexpr const char* kImitator = "Imitator";
  static constexpr const char* kGroundChecker = "GroundChecker";
  static constexpr const char* kFinishPoint = "FinishPoint";
  static constexpr const char* kStartingPoint = "StartingPoint";
  static constexpr const char* kRock = "Rock";
};

}  // namespace tf
