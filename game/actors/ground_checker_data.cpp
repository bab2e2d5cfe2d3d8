/*
 * Records an entered object and its ITile together, for the tile layer only; entering anything
 * else leaves the previous record standing.
 */
#include "game/actors/ground_checker_data.h"

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

namespace tf {

TF_REGISTER_COMPONENT(GroundCheckerData) {
  type.Field("currentTileObject", &GroundCheckerData::currentTileObject).Field("tile", &GroundCheckerData::tile);
}

void GroundCheckerData::OnTriggerEnter(Collider& other) {
  Object& entered = other.GetObject();
  if (Layers::LayerToName(entered.Layer()) != kTileLayerName) return;
  currentTileObject = &entered;
  tile = entered.GetComponent<ITile>();
}

}  // namespace tf
