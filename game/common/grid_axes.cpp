/*
 * Converts between MoveAxes, table indexes, unit vectors and swipes. Vector builds on Index, which
 * checks the range and then hands over to IndexOrNone, so both throw on a number outside the
 * enumeration but accept NONE as "no direction".
 */
#include "game/common/grid_axes.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace tf {

namespace {
// In MoveAxes order: FORWARD is -z, BACKWARD +z, LEFT -x and RIGHT +x. The compile-time check
// below covers the enumeration, not these vectors.
constexpr std::array<Vec3, GridAxes::kCount> kAxisVectors = {Vec3{0.f, 0.f, -1.f}, Vec3{0.f, 0.f, 1.f},
                                                         Vec3{-1.f, 0.f, 0.f}, Vec3{1.f, 0.f, 0.f}};

constexpr bool AxesNumberedInWorldOrder() {
  for (size_t i = 0; i < GridAxes::kCount; ++i) {
    if (static_cast<size_t>(GlobalProperties::WorldDirections[i]) != i) return false;
  }
  // NONE must be the first number past the table, so that any smaller one is a valid index.
  return static_cast<size_t>(MoveAxes::NONE) == GridAxes::kCount;
}
static_assert(AxesNumberedInWorldOrder(), "MoveAxes must number the directions in the order of WorldDirections");

bool InMoveAxesRange(MoveAxes axis) {
  const auto n = static_cast<int32_t>(axis);
  return n >= 0 && n <= static_cast<int32_t>(MoveAxes::NONE);
}
}  // namespace

std::optional<size_t> GridAxes::Index(MoveAxes axis, const char* argument) {
  if (!InMoveAxesRange(axis)) {
    // A value such as 9 ends here, with the caller's argument name in the message; NONE passes and
    // yields an empty result.
    throw std::out_of_range(
        fmt::format("{}: value {} is outside the range of MoveAxes", argument, static_cast<int32_t>(axis)));
  }
  return IndexOrNone(axis);
}

std::optional<size_t> GridAxes::IndexOrNone(MoveAxes axis) {
  // Here 9 and NONE both give an empty result, for callers that do not want an exception.
  if (!InMoveAxesRange(axis) || axis == MoveAxes::NONE) return std::nullopt;
  return static_cast<size_t>(axis);
}

Vec3 GridAxes::Vector(MoveAxes axis, const char* argument) {
  const std::optional<size_t> index = Index(axis, argument);
  return index ? kAxisVectors[*index] : Vec3{0.f};
}

MoveAxes GridAxes::FromVector(const Vec3& v) {
  for (size_t i = 0; i < kCount; ++i) {
    // The comparison is exact: (1, 0, 0) gives RIGHT, while (2, 0, 0) or (0.99, 0, 0) falls
    // through to NONE.
    if (kAxisVectors[i] == v) return static_cast<MoveAxes>(i);
  }
  return MoveAxes::NONE;
}

MoveAxes GridAxes::FromSwipe(GestureDirection swipe) {
  switch (swipe) {
    // Only diagonal swipes name an axis, one for each direction; straight ones and Any give NONE.
    case GestureDirection::DownLeft: return MoveAxes::FORWARD;
    case GestureDirection::DownRight: return MoveAxes::RIGHT;
    case GestureDirection::UpLeft: return MoveAxes::LEFT;
    case GestureDirection::UpRight: return MoveAxes::BACKWARD;
    default: return MoveAxes::NONE;
  }
}

}  // namespace tf
