#pragma once
// Moves the target object (its own object unless targetObject is set) in straight segments from
// where it stands through `waypoints`, at a steady speed, with the shared settings of
// TweenComponent. With isRelative the waypoints are offsets from the start position.
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween_component.h"

namespace tf {

class TweenPath : public TweenComponent {
  TF_COMPONENT(TweenPath)

 public:
  std::vector<Vec3> waypoints;

 protected:
  Tween MakeTween(World& world, Object& target) override;
};

}  // namespace tf
