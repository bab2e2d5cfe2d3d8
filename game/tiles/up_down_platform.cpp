/*
 * Turns each named operation into a request to play one fixed tween id.
 */
#include "game/tiles/up_down_platform.h"

#include "engine/tween/tween_component.h"

namespace tf {

TF_REGISTER_COMPONENT(UpDownPlatform) {
  type.Op("GoUp", &UpDownPlatform::GoUp).Op("GoUp2", &UpDownPlatform::GoUp2).Op("GoDown", &UpDownPlatform::GoDown);
}

void UpDownPlatform::Start() { GoUp(); }
// Only the world and the id are passed, so this object is not itself named as the target.
void UpDownPlatform::GoUp() { TweenComponent::PlayById(GetWorld(), kUpId); }
void UpDownPlatform::GoUp2() { TweenComponent::PlayById(GetWorld(), kUp2Id); }
void UpDownPlatform::GoDown() { TweenComponent::PlayById(GetWorld(), kDownId); }

}  // namespace tf
