#include "game/undo/game_event.h"

#include <algorithm>

#include "engine/data/type_registry.h"
#include "game/undo/game_event_listener.h"

namespace tf {

// "Raise" is also what the runner's `raise ASSET` command calls.
TF_REGISTER_COMPONENT(GameEvent) { type.Op("Raise", &GameEvent::Raise); }

void GameEvent::Raise() {
  // Only the entries present when the raise began answer: one registered meanwhile waits for
  // the next raise, one unregistered before its turn is a cleared entry and stays silent.
  ++_raiseDepth;
  for (size_t i = _listeners.size(); i-- > _firstLive;) {
    if (GameEventListener* listener = _listeners[i].Get()) listener->OnEventRaised();
  }
  --_raiseDepth;
  CompactIfSparse();
}

void GameEvent::RegisterListener(GameEventListener* listener) {
  if (!listener) return;
  // Room made by dropping cleared entries rather than by growing the list (a listener switched
  // off and on again, as undo listeners are on every step, would otherwise grow it each time).
  if (_listeners.size() == _listeners.capacity() && _cleared > 0 && _raiseDepth == 0) Compact();
  // Listeners switched on later in play (a caption shown only once a point is spent) find room
  // made at load, when the first one registers.
  if (_listeners.capacity() == 0) _listeners.reserve(kReservedListeners);
  _listeners.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
  if (!listener) return;
  const Handle<GameEventListener> wanted(listener);
  auto it = std::find(_listeners.begin() + static_cast<std::ptrdiff_t>(_firstLive), _listeners.end(), wanted);
  if (it == _listeners.end()) return;
  *it = Handle<GameEventListener>();
  ++_cleared;
  while (_firstLive < _listeners.size() && !_listeners[_firstLive]) ++_firstLive;
  CompactIfSparse();
}

std::vector<Handle<GameEventListener>> GameEvent::Listeners() const {
  std::vector<Handle<GameEventListener>> live;
  for (const auto& entry : _listeners)
    if (entry.Get()) live.push_back(entry);
  return live;
}

void GameEvent::CompactIfSparse() {
  if (_raiseDepth == 0 && _cleared * 2 > _listeners.size()) Compact();
}

void GameEvent::Compact() {
  _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), Handle<GameEventListener>()),
                   _listeners.end());
  _firstLive = 0;
  _cleared = 0;
}

}  // namespace tf
