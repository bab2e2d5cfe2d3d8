#pragma once
// A bridge that comes into place when the interaction condition on its own object fires: it
// plays its tween animations and, if it falls, rotates down to its final angles; only then are
// its tiles unlocked (and what stands on them released from them).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween.h"
#include "game/tiles/interaction_tiles_condition.h"
#include "game/tiles/single_tile.h"

namespace tf {

class Bridge : public Component {
  TF_COMPONENT(Bridge)

 public:
  Vec3 finalAngle{0.f};
  float fallDuration = 1.f;
  bool _fallingBridge = false;
  std::vector<Handle<SingleTile>> allBridgeTiles;
  Handle<InteractionTilesCondition> _interactionTilesCondition;
  Tween _tween;

  void Start() override;

 private:
  void PlayTweens();
  void Fall();
  void ReleaseTiles();
};

}  // namespace tf
