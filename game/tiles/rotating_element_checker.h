#pragma once
// A sensor on the player: touching a tile that rotates (one marked with RotatingLevelElement)
// takes the player's input away. What gives it back is up to the level.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"

namespace tf {

// Marks a tile that rotates; no behaviour of its own.
class RotatingLevelElement : public Component {
  TF_COMPONENT(RotatingLevelElement)
};

class RotatingElementChecker : public Component {
  TF_COMPONENT(RotatingElementChecker)

 public:
  // The first frame of a contact reports an entry, later frames a stay: both count.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  Handle<Object> currentTileObject;
  Handle<ITile> tile;

 private:
  void CheckForRotatingTile(Collider& other);
};

}  // namespace tf
