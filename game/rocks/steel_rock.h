#pragma once
// A pushable rock that a magnet pulls towards itself, once in its life: it glides over free
// tiles at a steady speed until it is within a unit of the magnet, waiting (centred on its tile)
// while the way ahead is blocked. The pull locks no tile and cannot be undone.
#include "engine/routine/routine.h"
#include "game/rocks/magnet_react.h"
#include "game/rocks/rock_entity.h"

namespace tf {

class SteelRock : public RockEntity, public IMagnetReact {
  TF_COMPONENT(SteelRock)

 public:
  static constexpr float kPullSpeed = 2.f;     // units per second towards the magnet
  static constexpr float kCentreSpeed = 3.f;   // units per second onto the tile below, while blocked
  static constexpr float kArriveDistance = 1.f;
  static constexpr float kGroundRayLength = 1.f;
  static constexpr const char* kReactLog = "React to magnet: ";

  void Start() override;
  void MagnetReaction(Vec3 magnetPosition) override;
  Routine MoveToMagnet(Vec3 magnetPos);

  // Set once the rock has started towards a magnet; never reset.
  bool reacted = false;

 private:
  // One frame of the pull: towards the magnet when the way is free, else onto the tile below.
  void PullStep(const Vec3& magnetPos, const Vec3& direction, int32_t tileMask, float dt);
  RaycastHit _groundHit;
};

}  // namespace tf
