/*
 * Holds plain value types with fixed numbers, which other code relies on as array indexes and as
 * stored values.
 */
#pragma once
// The enumerations and constants every subsystem of the game shares.
#include <array>
#include <cstdint>

namespace tf {

// GridAxes indexes its vector table with these numbers, so the directions must stay 0 to 3 with
// NONE right after them.
enum class MoveAxes : int32_t { FORWARD = 0, BACKWARD = 1, LEFT = 2, RIGHT = 3, NONE = 4 };

// PlayerMovement also uses Any to mean that no swipe is present.
enum class GestureDirection : int32_t {
  Left = 0, Right = 1, Down = 2, DownLeft = 3, DownRight = 4, Up = 5, UpLeft = 6, UpRight = 7, Any = 8
};

enum class ActorState : int32_t { IDLE = 0, MOVING = 1, STOPPED = 2, ONLY_ROTATED = 3, BUSY_DOING_ACTION = 4 };

enum class TileTypes : int32_t { SINGLE = 0, MOVING = 1, INTERACTABLE = 2, SPIRITUAL = 3, ELEVATOR = 4 };

enum class RockTypes : int32_t { NONE = 0, NORMAL = 1, STEEL = 2 };

// PlayerFigure stores these numbers, so renumbering would change the meaning of saved choices.
enum class PlayerGender : int32_t { MALE = 0, FEMALE = 1 };

enum class PlayerInputType : int32_t { SWIPE = 0, TAP = 1, LONG_PRESS = 2, DOUBLE_TAP = 3, SWIPE_LONG_PRESS = 4 };

struct GlobalProperties {
  static constexpr float GROUND_HEIGHT = 0.167f;
  static constexpr float DEFAULT_CAMERA_ORTHO_SIZE = 12.0f;
  // Each entry must sit at its own enumerator number; a static_assert in grid_axes.cpp enforces
  // it.
  static constexpr std::array<MoveAxes, 4> WorldDirections = {MoveAxes::FORWARD, MoveAxes::BACKWARD, MoveAxes::LEFT,
                                                              MoveAxes::RIGHT};
};

}  // namespace tf
