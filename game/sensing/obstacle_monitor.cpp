/*
 * Fires the rays for the checkers built on this class and decides which hits are worth recording.
 * Awake sets the default layer list and Start copies it in when obstacleLayersList is empty, so a
 * checker must run both before its first check. A hit then has to pass two tests, its layer's name
 * in that list and its layer's bit in the mask.
 */
#include "game/sensing/obstacle_monitor.h"

#include <algorithm>

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/common/project_layers.h"

namespace tf {

TF_REGISTER_COMPONENT(ObstacleMonitor) {
  type.Base<BaseMonitor>().Field("obstacleLayersList", &ObstacleMonitor::obstacleLayersList);
}

void ObstacleMonitor::Awake() { _defaultObstacleLayersList = {ProjectLayers::kRockLayerName}; }

void ObstacleMonitor::Start() {
  BaseMonitor::Start();
  if (obstacleLayersList.empty()) obstacleLayersList = _defaultObstacleLayersList;
}

void ObstacleMonitor::CastRay(int32_t mask, MoveAxes axis, RaycastHit& hit) {
  Physics::Raycast(GetWorld(), GetTransform().Position(), GridAxes::Vector(axis, "axis"), kRayLength,
                   static_cast<uint32_t>(mask), hit);
}

bool ObstacleMonitor::InMask(const Object* object, int32_t mask) {
  if (!object) return false;
  // The modulo keeps the shift below 32. With mask 8, layer 3 gives 8 >> 3 = 1, a match, while
  // layer 2 gives 2, whose lowest bit is 0.
  const unsigned layer = static_cast<unsigned>(object->Layer()) % 32u;
  return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

Object* ObstacleMonitor::RecordableObject(const RaycastHit& hit, int32_t mask) const {
  Object* object = hit.GetObject();
  if (!object) return nullptr;
  const std::string& layerName = Layers::LayerToName(object->Layer());
  const bool listed = std::find(obstacleLayersList.begin(), obstacleLayersList.end(), layerName) !=
                      obstacleLayersList.end();
  return listed && InMask(object, mask) ? object : nullptr;
}

}  // namespace tf
