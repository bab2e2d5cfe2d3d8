#include "game/tiles/single_tile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/presentation/sound_cues.h"
#include "game/rocks/rock_entity.h"
#include "game/undo/undo_base.h"

namespace tf {

TF_REGISTER_COMPONENT(SingleTile) {
  type.Field("_rockMask", &SingleTile::_rockMask)
      .Field("_playerImitatorMask", &SingleTile::_playerImitatorMask)
      .Field("objectOnThisTile", &SingleTile::objectOnThisTile)
      .Field("hasImitator", &SingleTile::hasImitator)
      .Field("hasPlayer", &SingleTile::hasPlayer)
      .Field("hasRock", &SingleTile::hasRock)
      .Field("thisTileRockEntity", &SingleTile::thisTileRockEntity)
      .Field("type", &SingleTile::type)
      .Op("UnlockTile", &SingleTile::UnlockTile)
      .Op("LockTile", &SingleTile::LockTile)
      .Op("UnParentFromTile", &SingleTile::UnParentFromTile)
      .Op("TriggerTile", &SingleTile::TriggerTile)
      .Op("ScaleUpTile", &SingleTile::ScaleUpTile);
}

namespace {
constexpr Vec3 kUpRay{0.f, 1.f, 0.f};

bool Near(float value, float target) { return std::abs(value - target) <= SingleTile::kScaleTolerance; }
}  // namespace

void SingleTile::Awake() {
  type = TileTypes::SINGLE;
  _tileCollider.Reset(GetObject().GetComponent<Collider>());
  thisTileTransform.Reset(&GetObject());
  _thisUndoBase.Reset(GetObject().GetComponent<UndoBase>());
  // The actor or rock standing on the tile is parented to it: no room has to be made in play.
  GetObject().ReserveChildren(GetObject().Children().size() + 2);
}

void SingleTile::Start() { _playerImitatorMask = kPlayerImitatorMask; }

void SingleTile::Update() {
  Sense();
  // Both looks found nothing: the same looks find the same until something comes near.
  if (hasRock || _actorRayHit) return;
  GetWorld().GetModule<PhysicsWorld>().RestUntilRayMayChange(*this, GetTransform().Position(), kUpRay, kRayLength,
                                                              _restWatch);
}

void SingleTile::Sense() {
  CastForRock();
  CastForPlayerOrImitator();
  // Only ever locks: a plain tile stays locked after its actor has gone.
  if ((hasPlayer || hasImitator) && type == TileTypes::SINGLE) LockTile();
}

RockEntity* SingleTile::CastForRock() {
  const Vec3 origin = GetTransform().Position();
  hasRock = Physics::Raycast(GetWorld(), origin, kUpRay, kRayLength, static_cast<uint32_t>(_rockMask), _rockHit,
                            _rockRay);
  Object* hitObject = hasRock ? _rockHit.GetObject() : nullptr;
  RockEntity* rock = hitObject ? hitObject->GetComponent<RockEntity>() : nullptr;
  if (rock && !(rock->currentlyPlacedTileTransform == thisTileTransform)) rock->SetCurrentPlacedTile(&GetObject());
  thisTileRockEntity.Reset(rock);
  return rock;
}

void SingleTile::CastForPlayerOrImitator() {
  const Vec3 origin = GetTransform().Position();
  _actorRayHit = Physics::Raycast(GetWorld(), origin, kUpRay, kRayLength,
                                  static_cast<uint32_t>(_playerImitatorMask), _imitatorOrPlayerHit, _actorRay);
  // The body collider is a child of the actor: the actor's tag is on its parent.
  Object* hitObject = _actorRayHit ? _imitatorOrPlayerHit.GetObject() : nullptr;
  Object* actor = hitObject ? hitObject->Parent() : nullptr;
  hasPlayer = actor && actor->CompareTag("Player");
  hasImitator = actor && actor->CompareTag("Imitator");
}

void SingleTile::LockTile() { GetObject().SetLayer(kLockedTileLayer); }

void SingleTile::UnlockTile() { GetObject().SetLayer(kTileLayer); }

void SingleTile::UnParentFromTile() {
  Object* standing = objectOnThisTile.Get();
  if (!standing) return;
  standing->SetParent(nullptr, true);
  RockEntity* rock = thisTileRockEntity.Get();
  if (!rock || &rock->GetObject() != standing) return;
  if (auto* body = standing->GetComponent<Rigidbody>()) body->useGravity = true;
}

void SingleTile::OnTriggerEnter(Collider& other) { objectOnThisTile.Reset(&other.GetObject()); }

void SingleTile::OnTriggerStay(Collider& other) { objectOnThisTile.Reset(&other.GetObject()); }

void SingleTile::OnTriggerExit(Collider& other) {
  objectOnThisTile.Reset();
  if (!other.GetObject().CompareTag("GroundChecker")) return;
  if (_keepWhenNextLeft) {
    _keepWhenNextLeft = false;
    // Only a plain tile locks itself for its actor, so only a plain tile gives that back.
    if (type == TileTypes::SINGLE) UnlockTile();
    return;
  }
  if (!_scaleDown) return;
  SetColliderEnabled(false);
  _shrinking = StartRoutine(ScaleDown(duration));
}

void SingleTile::SetColliderEnabled(bool enabled) {
  if (Collider* c = _tileCollider.Get()) c->SetEnabled(enabled);
}

Routine SingleTile::ScaleTowards(Vec3 start, Vec3 target, float time) {
  const float rate = time > 0.f ? (1.f / time) * speed : std::numeric_limits<float>::infinity();
  float t = 0.f;
  while (t < 1.f) {
    t = std::isinf(rate) ? 1.f : t + GetWorld().GetTime().deltaTime * rate;
    GetTransform().SetLocalScale(glm::mix(start, target, std::clamp(t, 0.f, 1.f)));
    co_await NextFrame{};
  }
  co_await NextFrame{};
}

Routine SingleTile::ScaleDown(float time) {
  // A shrinking or gone tile is never a walking target, whoever unlocked it before.
  LockTile();
  if (UndoBase* undo = _thisUndoBase.Get()) undo->RegisterToUndoManager();
  const Vec3 start = GetTransform().LocalScale();
  co_await Seconds{kShrinkWait};
  if (Near(GetTransform().LocalScale().y, kGoneScale)) co_return;
  SoundCues::PlayShared(SoundCues::CRUMBLE);
  co_await ScaleTowards(start, Vec3(kGoneScale), time);
}

void SingleTile::ScaleUpTile() { StartRoutine(ScaleUp(kGrowTime)); }

Routine SingleTile::ScaleUp(float time) {
  // An undo may come while the tile is still shrinking: the shrink must not carry on and
  // leave an invisible tile that can be walked on.
  if (_shrinking) {
    StopRoutine(_shrinking);
    _shrinking = {};
  }
  const Vec3 start = GetTransform().LocalScale();
  if (!Near(start.y, kFullScale)) co_await ScaleTowards(start, Vec3(kFullScale), time);
  SetColliderEnabled(true);
  UnlockTile();
}

}  // namespace tf
