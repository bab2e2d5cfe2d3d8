#pragma once
// The four grid directions in one table. MoveAxes numbers them in the order of
// GlobalProperties::WorldDirections (FORWARD world -z, BACKWARD +z, LEFT -x, RIGHT +x), so a
// direction's number is its place in every per-direction array; NONE is no direction.
#include <cstddef>
#include <optional>

#include "engine/core/math.h"
#include "game/common/game_types.h"

namespace tf {

struct GridAxes {
  static constexpr size_t kCount = 4;

  // The place of `axis` among the four; nullopt for NONE. A value outside MoveAxes is an
  // argument error: std::out_of_range naming `argument`.
  static std::optional<size_t> Index(MoveAxes axis, const char* argument);
  // As Index, but a value outside MoveAxes reads as NONE (for look-ups that answer "nothing").
  static std::optional<size_t> IndexOrNone(MoveAxes axis);
  // The world vector of `axis`, one tile pitch long (zero for NONE); errors as Index.
  static Vec3 Vector(MoveAxes axis, const char* argument);
  // The direction whose vector is exactly `v`; NONE for any other vector.
  static MoveAxes FromVector(const Vec3& v);
  // The direction a swipe moves along: only the four diagonals move anything (DownLeft
  // FORWARD, DownRight RIGHT, UpLeft LEFT, UpRight BACKWARD); NONE for every other value.
  static MoveAxes FromSwipe(GestureDirection swipe);
};

}  // namespace tf
