#pragma once
// What a magnet calls on a rock it sees: only steel rocks answer.
#include "engine/core/math.h"

namespace tf {

class IMagnetReact {
 public:
  virtual ~IMagnetReact() = default;
  // The magnet's world position; called every frame while the rock is in the magnet's ray.
  virtual void MagnetReaction(Vec3 magnetPosition) = 0;
};

}  // namespace tf
