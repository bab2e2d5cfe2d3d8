/*
 * Registers the component with its waypoints field and builds its tween from a copy of them.
 */
#include "engine/tween/tween_path.h"

#include "engine/tween/tweens.h"

namespace tf {

TF_REGISTER_COMPONENT(TweenPath) { type.Base<TweenComponent>().Field("waypoints", &TweenPath::waypoints); }

Tween TweenPath::MakeTween(World& world, Object& target) { return Tweens::Path(world, target, waypoints, duration); }

}  // namespace tf
