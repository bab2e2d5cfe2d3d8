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

  const std::vector<Handle<GameEventListener>>& Listeners() const { return _listeners; }

 private:
  std::vector<Handle<GameEventListener>> _listeners;
};

}  // namespace tf
