#include "game/undo/game_event.h"

#include <algorithm>

#include "engine/data/type_registry.h"
#include "game/undo/game_event_listener.h"

namespace tf {

// "Raise" is also what the runner's `raise ASSET` command calls.
TF_REGISTER_COMPONENT(GameEvent) { type.Op("Raise", &GameEvent::Raise); }

void GameEvent::Raise() {
  // Walk a copy, so that answers may register or unregister listeners freely: one that was
  // unregistered before its turn no longer answers, one registered meanwhile waits for the next
  // raise, and nobody answers twice for one entry.
  const std::vector<Handle<GameEventListener>> snapshot = _listeners;
  for (size_t i = snapshot.size(); i-- > 0;) {
    GameEventListener* listener = snapshot[i].Get();
    if (!listener) continue;
    if (std::find(_listeners.begin(), _listeners.end(), snapshot[i]) == _listeners.end()) continue;
    listener->OnEventRaised();
  }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
  if (listener) _listeners.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
  auto it = std::find(_listeners.begin(), _listeners.end(), Handle<GameEventListener>(listener));
  if (it != _listeners.end()) _listeners.erase(it);
}

}  // namespace tf
