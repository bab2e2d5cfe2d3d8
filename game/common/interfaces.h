#pragma once
// The small interfaces through which subsystems call each other without knowing the concrete
// component: found with GetComponent<ITile>() and friends on the object that carries them.
#include "game/common/game_types.h"

namespace tf {

// A tile of the level grid; an actor's ground checker keeps the one it stands on.
class ITile {
 public:
  virtual ~ITile() = default;
  virtual void SetTileType(TileTypes t) = 0;
  // Puts the tile on the free tile layer (10, "Tile").
  virtual void UnlockTile() = 0;
  // Puts the tile on the locked-tile layer (16) so it is never offered as a walking target.
  virtual void LockTile() = 0;
  // Releases what stands on the tile.
  virtual void UnParentFromTile() = 0;
  // The tile's reaction when the actor standing on it triggers it.
  virtual void TriggerTile() = 0;
  virtual TileTypes GetTileType() const = 0;
};

// A trigger fired when a move towards it is refused. The movement fires it again on every
// frame while the same refused swipe stays pending, so implementations act at most once.
class IUnusualAction {
 public:
  virtual ~IUnusualAction() = default;
  virtual bool Activated() const = 0;
  virtual void SetActivated(bool activated) = 0;
  virtual void ActivateUnusual() = 0;
};

// An object on the "TapReactable" layer that reacts when the player taps it.
class ITapReactable {
 public:
  virtual ~ITapReactable() = default;
  virtual void React() = 0;
};

// Whether a character's dialog may start now.
class IDialogCondition {
 public:
  virtual ~IDialogCondition() = default;
  virtual bool DialogCondition() = 0;
};

}  // namespace tf

namespace tf {

// The level-specific reaction of a spiritual tile; true lets the tile resume the actors.
class IOnTriggerTile {
 public:
  virtual ~IOnTriggerTile() = default;
  virtual bool ExecuteOnTriggerMethod() = 0;
};

// The reaction to the end of a tween, bound to tween ends in content.
class IOnComplete {
 public:
  virtual ~IOnComplete() = default;
  virtual void OnCompleteAction() = 0;
};

// Motion that goes on for ever by design (a square turning, a platform bobbing) and changes what
// a move of the player can do only through where the actors stand (a gate is open while one is in
// its range): the level counts as at rest while it goes on, and a level's state leaves it out.
class IAmbientMotion {
 public:
  virtual ~IAmbientMotion() = default;
  // Whether the motion moves the object above the component (a gate's range bobs its platform,
  // and all that stands on it) rather than the component's own object.
  virtual bool MovesItsParent() const { return false; }
};

}  // namespace tf
