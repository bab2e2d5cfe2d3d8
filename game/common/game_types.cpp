/*
 * Registers the names of the shared enumerations with the type registry.
 */
#include "game/common/game_types.h"

#include "engine/data/type_registry.h"

namespace tf {

TF_REGISTER_ENUM(MoveAxes, "FORWARD", "BACKWARD", "LEFT", "RIGHT", "NONE");
// Names follow the numeric order of the enumerators, from Left at 0 to Any at 8; a new enumerator
// needs its name in the matching place.
TF_REGISTER_ENUM(GestureDirection, "Left", "Right", "Down", "DownLeft", "DownRight", "Up", "UpLeft", "UpRight", "Any");
TF_REGISTER_ENUM(ActorState, "IDLE", "MOVING", "STOPPED", "ONLY_ROTATED", "BUSY_DOING_ACTION");
TF_REGISTER_ENUM(TileTypes, "SINGLE", "MOVING", "INTERACTABLE", "SPIRITUAL", "ELEVATOR");
TF_REGISTER_ENUM(RockTypes, "NONE", "NORMAL", "STEEL");
TF_REGISTER_ENUM(PlayerGender, "MALE", "FEMALE");
TF_REGISTER_ENUM(PlayerInputType, "SWIPE", "TAP", "LONG_PRESS", "DOUBLE_TAP", "SWIPE_LONG_PRESS");

}  // namespace tf
