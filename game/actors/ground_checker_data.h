#pragma once
// On the "GroundChecker" child of every actor: its trigger volume overlaps the tile under the
// actor, and it remembers the last tile entered so the actor always knows where it stands.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"
#include "game/common/project_layers.h"

namespace tf {

class GroundCheckerData : public Component {
  TF_COMPONENT(GroundCheckerData)
 public:
  static constexpr const char* kTileLayerName = ProjectLayers::kTileLayerName;

  // Never cleared: they change only when another tile is entered.
  Handle<Object> currentTileObject;
  Handle<ITile> tile;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tf
