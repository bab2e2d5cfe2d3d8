#include "game/rocks/steel_rock.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/common/project_layers.h"

namespace tf {

TF_REGISTER_COMPONENT(SteelRock) { type.Base<RockEntity>().Field("reacted", &SteelRock::reacted); }

void SteelRock::Start() {
  RockEntity::Start();
  rockType = RockTypes::STEEL;
}

void SteelRock::MagnetReaction(Vec3 magnetPosition) {
  if (reacted) return;
  reacted = true;
  StartRoutine(MoveToMagnet(magnetPosition));
  Log::Info(kReactLog + fmt::format("({:.2f}, {:.2f}, {:.2f})", magnetPosition.x, magnetPosition.y, magnetPosition.z));
}

Routine SteelRock::MoveToMagnet(Vec3 magnetPos) {
  rockIsBusy = true;
  _beingPulled = true;
  // Taken once: the rock keeps this heading however it is nudged on the way.
  const Vec3 toMagnet = magnetPos - GetTransform().Position();
  const Vec3 unit = glm::length(toMagnet) > 0.f ? glm::normalize(toMagnet) : Vec3{0.f};
  const Vec3 direction{unit.x, 0.f, unit.z};
  const int32_t tileMask = static_cast<int32_t>(Layers::GetMask({ProjectLayers::kTileLayerName}));
  while (true) {
    if (Distance(GetTransform().Position(), magnetPos) < kArriveDistance) {
      rockIsBusy = false;
      _beingPulled = false;
      _pullHeldUp = false;
      co_return;
    }
    PullStep(magnetPos, direction, tileMask, GetWorld().GetTime().deltaTime);
    co_await NextFrame{};
  }
}

void SteelRock::PullStep(const Vec3& magnetPos, const Vec3& direction, int32_t tileMask, float dt) {
  Transform& t = GetTransform();
  const Vec3 at = t.Position();
  if (JustRaycastForTile(direction, tileMask)) {
    _pullHeldUp = false;
    t.SetPosition(MoveTowards(at, magnetPos, kPullSpeed * dt));
    return;
  }
  // Blocked: settle onto the tile below and try again next frame. Once centred (or with no tile
  // to centre on) the pull is held up: nothing moves until the way opens.
  _pullHeldUp = true;
  if (!Physics::Raycast(GetWorld(), at, Vec3{0.f, -1.f, 0.f}, kGroundRayLength, static_cast<uint32_t>(tileMask),
                        _groundHit)) {
    return;
  }
  const Object* below = _groundHit.GetObject();
  if (!below) return;
  const Vec3 centre = below->GetTransform().Position();
  const Vec3 settled = MoveTowards(at, Vec3{centre.x, at.y, centre.z}, kCentreSpeed * dt);
  _pullHeldUp = settled == at;
  t.SetPosition(settled);
}

}  // namespace tf
