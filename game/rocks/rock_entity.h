#pragma once
// A pushable rock. Asked by an actor's rock checker, it looks one tile beyond itself in the push
// direction and, when that tile is free, slides there; every push is recorded so that an undo
// can send the rock back one tile at a time along the way it came.
#include <cstdint>
#include <list>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween.h"
#include "game/common/game_types.h"
#include "game/common/interfaces.h"

namespace tf {

class UndoBase;

class RockEntity : public Component {
  TF_COMPONENT(RockEntity)

 public:
  // A slide takes this many times the time of one tile at the push speed.
  static constexpr float kSlideFactor = 1.8f;
  static constexpr float kLookAheadLength = 1.0f;
  static constexpr float kLookAheadDrop = 0.25f;

  // The time of one slide, push or rewind, at the shared push speed; 0 (at once) for a missing
  // or broken speed.
  static float SlideSeconds();

  void Awake() override;
  // Subclasses call this first.
  void Start() override;

  // Whether the tile beyond the rock is free; starts the slide there when it is and the rock
  // is not already sliding.
  bool RaycastForTilesAndMove(Vec3 direction, int32_t checkedMask);
  // The same question without starting anything: whether a push along direction would be
  // taken now (a free tile beyond, the rock not sliding). For previews of a move.
  bool WouldSlide(Vec3 direction, int32_t checkedMask);
  // Whether there is a tile without a rock beyond the rock; moves nothing.
  bool JustRaycastForTile(Vec3 direction, int32_t checkedMask);
  void MoveRock(const RaycastHit& hit, ITile* iTile);
  // Back to the tile it left last; nothing when it has not been pushed, or while it slides.
  void RockRewindMove();
  // A slide (push or rewind) has been started and has not completed, a magnet is pulling the
  // rock, or the tile carrying it is on its way; unlike rockIsBusy this holds from the call that
  // starts it, before the slide's first update. Nothing else may move the rock meanwhile (an
  // undo waits).
  bool IsSliding() const { return _slide.IsActive() || _beingPulled || RidesAMovingTile(); }
  // Something moves the rock now: a slide, a magnet's pull whose way is open, or the tile
  // carrying it. A pull held up (the rock waits centred on its tile until the way ahead opens)
  // moves nothing.
  bool IsMoving() const { return _slide.IsActive() || (_beingPulled && !_pullHeldUp) || RidesAMovingTile(); }
  // A magnet is pulling the rock, moving or held up.
  bool IsPulled() const { return _beingPulled; }
  // The tile a rewind would send the rock back to, or null.
  Object* LastPlacedTile() const { return lastPlacedTiles.empty() ? nullptr : lastPlacedTiles.back().Get(); }
  void SetCurrentPlacedTile(Object* currentRockTile) { currentlyPlacedTileTransform.Reset(currentRockTile); }

  RockTypes rockType = RockTypes::NONE;
  bool rockIsBusy = false;
  Handle<Object> currentlyPlacedTileTransform;
  // Oldest first.
  std::vector<Handle<Object>> lastPlacedTiles;  // room for a level's pushes is made at Awake

 protected:
  Handle<UndoBase> _thisUndoBase;
  // A magnet's pull is under way (steel rocks), and held up on its tile.
  bool _beingPulled = false;
  bool _pullHeldUp = false;

 private:
  // The rock's parent (a moving tile, an elevator) is playing a tween of its own: an undo's
  // slide back or a push would fight the ride and leave the rock between tiles.
  bool RidesAMovingTile() const;
  // The look-ahead ray; null when it hit nothing or the finish point.
  Object* LookAhead(const Vec3& direction, int32_t checkedMask);
  // Slides onto the tile's centre, keeping the rock's height above the tile.
  Tween Slide(Object& tile);
  float BeginSlide();
  void SlideTo(float progress);

  RaycastHit _lookAheadHit;
  Handle<ITile> _destinationTile;
  Tween _slide;
  Handle<Object> _slideTile;
  Vec3 _slideFrom{0.f};
  float _slideTileFromY = 0.f;
};

}  // namespace tf
