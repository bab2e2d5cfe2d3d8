#pragma once
// The tile, rock and undo tests play on levels of the shipped prefabs (LevelFixture), with the
// level's undo manager, undo event and undo points at hand. The shipped undo points start at
// none, as a level without an undo control has; the tests start with three, as a level's control
// would give.
#include <string>
#include <vector>

#include "game/undo/game_event.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_manager.h"
#include "game/undo/undo_move_data.h"
#include "tests/support/level_fixture.h"

namespace tf::test {

// The game's layers as project.json names them.
inline constexpr int kRockLayer = 8;
inline constexpr int kTileLayer = 10;
inline constexpr int kPlayerLayer = 14;
inline constexpr int kLockedLayer = 16;
inline constexpr int kImitatorLayer = 17;
inline constexpr int32_t kTileMask = 1 << kTileLayer;
inline constexpr int32_t kRockMask = 1 << kRockLayer;

class TileLevel : public testsupport::LevelFixture {
 public:
  explicit TileLevel(std::vector<std::string> rows = {}, testsupport::LevelParts parts = {})
      : LevelFixture(std::move(rows), std::move(parts)) {
    points.UndoPoints = 3;
  }

  // The tile at world (x, 0, z).
  SingleTile& TileOf(int x, int z) { return *TileAt(x, z).GetComponent<SingleTile>(); }

  UndoManager& manager = Get<UndoManager>("undo");
  UndoMoveData& points = Asset<UndoMoveData>("UndoPoints");
  GameEvent& undoEvent = Asset<GameEvent>("UndoEvent");
};

}  // namespace tf::test
