#include "game/actors/ground_checker_data.h"

namespace tf {

TF_REGISTER_COMPONENT(GroundCheckerData) {
  type.Field("currentTileObject", &GroundCheckerData::currentTileObject);
}

}  // namespace tf
