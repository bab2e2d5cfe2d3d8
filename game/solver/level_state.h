#pragma once
// What a level's state is, read from a live world: the one definition the solver and the
// dead-end notice share, so that a state the solver stored is recognised in play.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace tf {

class World;
class ActorMovement;
class RockEntity;

// A canonical description of the level: every actor's tile and imitation switch, every rock's
// tile and whether a magnet's pull holds it, every tile present or gone and free or locked,
// every condition passed, every other solid object's place, undo points left, what an undo would
// take back and a refused swipe still waiting for its way to open. Facing and animation are left
// out: they change nothing a later move does.
std::string LevelStateKey(World& world);
// A short stable fingerprint of a key (64-bit FNV-1a, 16 hex digits), as stored in content.
std::string LevelStateHash(std::string_view key);

// Nothing of the level moves: no actor walking or turning, no rock sliding or being pulled, no
// routine of a solid object (a tile growing or shrinking) running. A steel block whose pull is
// held up (it waits before a locked or crumbled tile) moves nothing: the level is at rest around
// it, the wait part of its state. A refused swipe may stay pending: it is part of the state, not
// a movement.
bool LevelIsQuiet(World& world);
// LevelIsQuiet for a check made every frame: the actors and rocks are found again only when the
// world's objects change, so that a frame at rest neither searches nor allocates.
class LevelQuietWatch {
 public:
  bool Quiet(World& world);

 private:
  size_t _objectCount = static_cast<size_t>(-1);
  std::vector<Handle<ActorMovement>> _actors;
  std::vector<Handle<RockEntity>> _rocks;
};

// The level's goal was reached.
bool LevelIsFinished(World& world);
// The player may act (false while kneeling at the start and once the level is over).
bool PlayerMayAct();

}  // namespace tf
