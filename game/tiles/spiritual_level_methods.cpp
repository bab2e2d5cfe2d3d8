/*
 * Runs a level's reaction by tween id, sending each listed id both to the tween components and to
 * the world's tweens.
 */
#include "game/tiles/spiritual_level_methods.h"

#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"

namespace tf {

TF_REGISTER_COMPONENT(SpiritualLevelMethods) {
  type.Field("arrayOfCubeAnimationIdsToKill", &SpiritualLevelMethods::arrayOfCubeAnimationIdsToKill)
      .Field("arrayOfCubeAnimationIdsToPlay", &SpiritualLevelMethods::arrayOfCubeAnimationIdsToPlay);
}

TF_REGISTER_COMPONENT(Level3SLM) { type.Base<SpiritualLevelMethods>().Op("TriggerMethod", &Level3SLM::TriggerMethod); }

bool Level3SLM::TriggerMethod() {
  World& world = GetWorld();
  if (arrayOfCubeAnimationIdsToKill) {
    for (const std::string& id : *arrayOfCubeAnimationIdsToKill) {
      TweenComponent::KillById(world, id);
      Tweens::Kill(world, id, false);
    }
  }
  // Playing comes second, so an id in both lists is killed before it is asked to play.
  if (arrayOfCubeAnimationIdsToPlay) {
    for (const std::string& id : *arrayOfCubeAnimationIdsToPlay) {
      TweenComponent::PlayById(world, id);
      Tweens::Play(world, id);
    }
  }
  // SpiritualTile::TriggerTile gives movement back only after a true result.
  return true;
}

}  // namespace tf
