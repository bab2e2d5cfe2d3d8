/*
 * Keeps itself on its event's list while enabled and passes each raise on to its responses.
 */
#include "game/undo/game_event_listener.h"

namespace tf {

TF_REGISTER_COMPONENT(GameEventListener) {
  type.Field("gameEvent", &GameEventListener::gameEvent)
      .Field("response", &GameEventListener::response)
      .Op("OnEventRaised", &GameEventListener::OnEventRaised);
}

void GameEventListener::OnEnable() {
  if (gameEvent) gameEvent->RegisterListener(this);
}

void GameEventListener::OnDisable() {
  // gameEvent must still be the one used in OnEnable, or the old entry stays registered.
  if (gameEvent) gameEvent->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() { response.Invoke(); }

}  // namespace tf
