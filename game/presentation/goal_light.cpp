/*
 * Polls the game manager each frame; once the level is finished, sets `lit`, which stops later
 * polling, and invokes `onLit`.
 */
#include "game/presentation/goal_light.h"

#include "game/flow/game_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(GoalLight) { type.Field("onLit", &GoalLight::onLit).Field("lit", &GoalLight::lit); }

void GoalLight::Update() {
  if (lit) return;
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->levelFinished) return;
  lit = true;
  onLit.Invoke();
}

}  // namespace tf
