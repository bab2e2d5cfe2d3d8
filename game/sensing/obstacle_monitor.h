#pragma once
// Base of the obstacle checkers (rocks, characters, unusual-action triggers): each casts four
// horizontal rays of one tile pitch once per frame and caches, per grid direction, whether
// something on its layers is there and, when that layer is listed as an obstacle, what it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "game/sensing/base_monitor.h"

namespace tf {

class ObstacleMonitor : public BaseMonitor {
  TF_COMPONENT(ObstacleMonitor)
 public:
  static constexpr float kRayLength = 1.0f;

  // Concrete checkers call these first.
  void Awake() override;
  void Start() override;
  void Update() override { BaseMonitor::Update(); }

  std::vector<std::string> _defaultObstacleLayersList;
  std::vector<std::string> obstacleLayersList;

 protected:
  // The four rays from the checker's own position, in the order -z, +z, -x, +x.
  void CastFourRays(int32_t mask, RaycastHit& fwd, RaycastHit& back, RaycastHit& left, RaycastHit& right);
  // The hit object when its layer is listed as an obstacle and in `mask`; otherwise null.
  Object* RecordableObject(const RaycastHit& hit, int32_t mask) const;
  static bool InMask(const Object* object, int32_t mask);
};

}  // namespace tf
