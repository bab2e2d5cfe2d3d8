#pragma once
// Answers a game event with a configured list of responses while it is enabled.
#include <memory>

#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"
#include "game/undo/game_event.h"

namespace tf {

class GameEventListener : public Component {
  TF_COMPONENT(GameEventListener)

 public:
  void OnEnable() override;
  void OnDisable() override;
  // Runs the responses: the ones configured in content first, then those appended by code.
  virtual void OnEventRaised();

  std::shared_ptr<GameEvent> gameEvent;
  CallbackList response;
};

}  // namespace tf
