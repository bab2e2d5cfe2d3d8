/*
 * Entry and stay contacts run the same check, which blocks player input and remembers the tile
 * touched.
 */
#include "game/tiles/rotating_element_checker.h"

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/actors/player_movement.h"
#include "game/common/project_layers.h"

namespace tf {

TF_REGISTER_COMPONENT(RotatingLevelElement) {}

TF_REGISTER_COMPONENT(RotatingElementChecker) {
  type.Field("currentTileObject", &RotatingElementChecker::currentTileObject);
}

void RotatingElementChecker::OnTriggerEnter(Collider& other) { CheckForRotatingTile(other); }
void RotatingElementChecker::OnTriggerStay(Collider& other) { CheckForRotatingTile(other); }

void RotatingElementChecker::CheckForRotatingTile(Collider& other) {
  Object& o = other.GetObject();
  // Both the tile layer and the marker component are required; any other contact leaves input and
  // handles unchanged.
  if (o.Layer() != Layers::NameToLayer(ProjectLayers::kTileLayerName)) return;
  if (!o.GetComponent<RotatingLevelElement>()) return;
  // Staying in contact repeats this, so input restored elsewhere is blocked again at the next
  // report.
  PlayerMovement::playerCanMove = false;
  currentTileObject.Reset(&o);
  tile.Reset(o.GetComponent<ITile>());
}

}  // namespace tf
