#include "game/rocks/rock_entity.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"
#include "game/rocks/rock_push_speed.h"
#include "game/tiles/single_tile.h"
#include "game/undo/undo_base.h"

namespace tf {

TF_REGISTER_COMPONENT(RockEntity) {
  type.Field("rockType", &RockEntity::rockType)
      .Field("rockIsBusy", &RockEntity::rockIsBusy)
      .Field("currentlyPlacedTileTransform", &RockEntity::currentlyPlacedTileTransform)
      .Op("RockRewindMove", &RockEntity::RockRewindMove);
}

// A missing or broken push speed slides at once instead of never arriving.
float RockEntity::SlideSeconds() {
  const float pushSpeed = RockPushMoveSpeed();
  if (!(pushSpeed > 0.f) || !std::isfinite(pushSpeed)) return 0.f;
  return (1.f / pushSpeed) * kSlideFactor;
}

void RockEntity::Awake() {
  _thisUndoBase.Reset(GetObject().GetComponent<UndoBase>());
  lastPlacedTiles.reserve(32);  // a push during play must not allocate
  Tweens::Manager(GetWorld());  // so does the first slide: its tween module is made at load
}

void RockEntity::Start() {
  rockType = RockTypes::NORMAL;
  lastPlacedTiles.clear();
}

bool RockEntity::RidesAMovingTile() const {
  const Object* carrier = GetObject().Parent();
  if (!carrier) return false;
  for (const auto& component : carrier->Components()) {
    const auto* tween = dynamic_cast<const TweenComponent*>(component.get());
    if (tween && tween->GetTween().IsPlaying()) return true;
  }
  return false;
}

Object* RockEntity::LookAhead(const Vec3& direction, int32_t checkedMask) {
  // From the rock's world position, so that a rock carried by (parented to) a moving tile
  // still looks beyond itself.
  const Vec3 origin = GetTransform().Position() - Vec3(0.f, kLookAheadDrop, 0.f);
  if (!Physics::Raycast(GetWorld(), origin, direction, kLookAheadLength, static_cast<uint32_t>(checkedMask),
                        _lookAheadHit)) {
    return nullptr;
  }
  Object* hit = _lookAheadHit.GetObject();
  // A rock is never pushed onto the finish point.
  if (!hit || hit->CompareTag("FinishPoint")) return nullptr;
  return hit;
}

namespace {
bool FreeForARock(const SingleTile* tile) { return tile && !tile->hasRock && !tile->hasImitator && !tile->hasPlayer; }
}  // namespace

bool RockEntity::RaycastForTilesAndMove(Vec3 direction, int32_t checkedMask) {
  Object* hit = LookAhead(direction, checkedMask);
  SingleTile* tile = hit ? hit->GetComponent<SingleTile>() : nullptr;
  const bool free = FreeForARock(tile);
  // A slide that has not had its first update yet is not busy, but it runs all the same: two
  // slides on one rock would fight over its position.
  if (free && !rockIsBusy && !IsSliding()) MoveRock(_lookAheadHit, tile);
  return free;
}

bool RockEntity::WouldSlide(Vec3 direction, int32_t checkedMask) {
  Object* hit = LookAhead(direction, checkedMask);
  return FreeForARock(hit ? hit->GetComponent<SingleTile>() : nullptr) && !rockIsBusy;
}

bool RockEntity::JustRaycastForTile(Vec3 direction, int32_t checkedMask) {
  Object* hit = LookAhead(direction, checkedMask);
  SingleTile* tile = hit ? hit->GetComponent<SingleTile>() : nullptr;
  return tile && !tile->hasRock;
}

Tween RockEntity::Slide(Object& tile) {
  _slideTile.Reset(&tile);
  return Tweens::Float(
             GetWorld(), [this] { return BeginSlide(); }, [this](float progress) { SlideTo(progress); }, 1.f,
             SlideSeconds())
      .SetEase(Ease::InOutCubic)
      .SetTarget(GetObject())
      .SetLink(*this);
}

float RockEntity::BeginSlide() {
  _slideFrom = GetTransform().Position();
  const Object* tile = _slideTile.Get();
  _slideTileFromY = tile ? tile->GetTransform().Position().y : _slideFrom.y;
  return 0.f;
}

// Heads for where the tile is now, not where it was when the slide began: a tile that sets off
// while the rock still slides onto it (a moving tile's ride) carries its target along, so the
// rock ends centred on it, lifted or lowered with it.
void RockEntity::SlideTo(float progress) {
  const Object* tile = _slideTile.Get();
  if (!tile) return;
  const Vec3 now = tile->GetTransform().Position();
  const Vec3 target(now.x, _slideFrom.y + (now.y - _slideTileFromY), now.z);
  GetTransform().SetPosition(_slideFrom + (target - _slideFrom) * progress);
}

void RockEntity::MoveRock(const RaycastHit& hit, ITile* iTile) {
  Object* tileObject = hit.GetObject();
  if (!tileObject) return;
  if (iTile) iTile->LockTile();
  _destinationTile.Reset(iTile);
  _slide = Slide(*tileObject)
               .OnStart([this] {
                 rockIsBusy = true;
                 lastPlacedTiles.push_back(currentlyPlacedTileTransform);
                 if (UndoBase* undo = _thisUndoBase.Get()) undo->RegisterToUndoManager();
               })
               .OnComplete([this] {
                 rockIsBusy = false;
                 if (ITile* destination = _destinationTile.Get()) destination->UnlockTile();
                 _destinationTile.Reset();
               });
}

void RockEntity::RockRewindMove() {
  // One slide at a time; the undo waits for a running one to end.
  if (IsSliding() || lastPlacedTiles.empty()) return;
  Handle<Object> last = lastPlacedTiles.back();
  lastPlacedTiles.pop_back();
  Object* tile = last.Get();
  if (!tile) {
    Log::Info("No registered tiles for rock: " + GetObject().Name());
    return;
  }
  // Busy from this call on, not only from the slide's first update: a push asked for in
  // between (a swipe still pending) must already see the rock as taken.
  rockIsBusy = true;
  _slide = Slide(*tile)
               .OnStart([this] { rockIsBusy = true; })
               .OnComplete([this] { rockIsBusy = false; });
}

}  // namespace tf
