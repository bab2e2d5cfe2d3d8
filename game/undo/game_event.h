#pragma once
// A shared event object raised by level content and answered by any number of listeners.
#include <vector>

#include "engine/core/handle.h"
#include "engine/data/asset.h"

namespace tf {

class GameEventListener;

class GameEvent : public Asset {
  TF_ASSET(GameEvent)

 public:
  // Answers from the last registered listener to the first; a listener may unregister
  // itself (or others) while answering.
  void Raise();
  // Duplicates are kept: a listener registered twice answers twice.
  void RegisterListener(GameEventListener* listener);
  // Removes the first occurrence only.
  void UnregisterListener(GameEventListener* listener);

  // Live listeners, in registration order (copied: for tests and tools, not for play).
  std::vector<Handle<GameEventListener>> Listeners() const;

 private:
  static constexpr size_t kReservedListeners = 64;
  void CompactIfSparse();
  void Compact();

  // An unregistered entry is cleared in place rather than erased: a raise walks the list by
  // index without a copy (a raise happens on every step), and a level's listeners leaving one
  // after another (a scene unloading thousands of tiles) cost no shifting of the rest. Cleared
  // entries are dropped once they are the majority and no raise runs.
  std::vector<Handle<GameEventListener>> _listeners;
  size_t _firstLive = 0;  // every entry before it is cleared
  size_t _cleared = 0;
  int _raiseDepth = 0;
};

}  // namespace tf
