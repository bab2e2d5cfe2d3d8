/*
 * Child tiles are collected and locked at start, and two listeners on the condition of the same
 * object are hooked up: one plays the object's own tweens, the other turns the bridge. Unlocking
 * hangs on the completion of that turn, so the tile list gathered in Start is shared by both ends
 * of the sequence.
 */
#include "game/tiles/bridge.h"

#include "engine/core/object.h"
#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"
#include "game/presentation/sound_cues.h"

namespace tf {

TF_REGISTER_COMPONENT(Bridge) {
  type.Field("finalAngle", &Bridge::finalAngle)
      .Field("fallDuration", &Bridge::fallDuration)
      .Field("_fallingBridge", &Bridge::_fallingBridge)
      .Field("allBridgeTiles", &Bridge::allBridgeTiles);
}

void Bridge::Start() {
  std::vector<SingleTile*> tiles;
  GetObject().GetComponentsInChildren<SingleTile>(tiles);
  // Replaces whatever the registered field held: the children found now are the list that
  // ReleaseTiles walks later.
  allBridgeTiles.assign(tiles.begin(), tiles.end());
  // Nobody steps onto the bridge before it is in place.
  for (const auto& tile : allBridgeTiles) {
    if (SingleTile* t = tile.Get()) t->LockTile();
  }
  auto* condition = GetObject().GetComponent<InteractionTilesCondition>();
  _interactionTilesCondition.Reset(condition);
  if (!condition) return;
  const Handle<Bridge> self(this);
  condition->interactionDelegate.AddListener([self] {
    if (Bridge* b = self.Get()) b->PlayTweens();
  });
  condition->interactionDelegate.AddListener([self] {
    if (Bridge* b = self.Get()) b->Fall();
  });
}

void Bridge::PlayTweens() { TweenComponent::PlayAllOn(GetObject()); }

void Bridge::Fall() {
  if (!_fallingBridge) return;
  const Vec3 euler = GetTransform().EulerAngles();
  // y - 360 is the same heading, which the shortest-path rotation leaves alone.
  const Handle<Bridge> self(this);
  // Only x and z come from finalAngle; its y is ignored so that the bridge keeps its heading. A
  // current y of 90 becomes -270, which is the same direction.
  _tween = Tweens::Rotate(GetWorld(), GetObject(), {finalAngle.x, euler.y - 360.f, finalAngle.z}, fallDuration,
                          RotateMode::Shortest)
               .SetEase(Ease::InOutCubic)
               .SetLink(*this)
               .OnComplete([self] {
                 if (Bridge* b = self.Get()) b->ReleaseTiles();
               });
}

void Bridge::ReleaseTiles() {
  SoundCues::PlayShared(SoundCues::BRIDGE);  // down in place
  for (const auto& tile : allBridgeTiles) {
    SingleTile* t = tile.Get();
    if (!t) continue;
    t->UnlockTile();
    if (t->hasRock || t->hasImitator) t->UnParentFromTile();
  }
}

}  // namespace tf
