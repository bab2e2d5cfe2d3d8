#pragma once
// Base of the obstacle checkers (rocks, characters, unusual-action triggers): each casts four
// horizontal rays of one tile pitch once per frame and caches, per grid direction, whether
// something on its layers is there and, when that layer is listed as an obstacle, what it is.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/game_types.h"
#include "game/common/grid_axes.h"
#include "game/sensing/base_monitor.h"

namespace tf {

// Where a checker keeps what one direction's ray found: the hit record, the flag (the ray hit
// anything on the checker's mask), the recorded object and the component looked up on it.
template <class T>
struct ObstacleSide {
  RaycastHit& hit;
  bool& found;
  Handle<Object>& collided;
  Handle<T>& entity;
};

// A checker's four sides, in the order of MoveAxes (FORWARD, BACKWARD, LEFT, RIGHT).
template <class T>
using ObstacleSides = std::array<ObstacleSide<T>, GridAxes::kCount>;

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
  // The check routine of every checker: casts the four rays from the checker's own position
  // against `mask` and rewrites every side. Each flag says whether its ray hit anything; the
  // object (and its T) is recorded only when its layer is listed as an obstacle and in `mask`.
  template <class T>
  void CheckSides(int32_t mask, const ObstacleSides<T>& sides) {
    for (size_t i = 0; i < GridAxes::kCount; ++i) {
      const ObstacleSide<T>& side = sides[i];
      CastRay(mask, GlobalProperties::WorldDirections[i], side.hit);
      side.found = static_cast<bool>(side.hit);
      Object* object = RecordableObject(side.hit, mask);
      side.collided.Reset(object);
      side.entity.Reset(object ? object->GetComponent<T>() : nullptr);
    }
  }
  static bool InMask(const Object* object, int32_t mask);

 private:
  void CastRay(int32_t mask, MoveAxes axis, RaycastHit& hit);
  // The hit object when its layer is listed as an obstacle and in `mask`; otherwise null.
  Object* RecordableObject(const RaycastHit& hit, int32_t mask) const;
};

}  // namespace tf
