#pragma once
// The goal lights up once the level is finished, whichever way it was finished (the fire
// reached, a light ring, a portal): its `onLit` calls run once, in the first frame the level
// is finished. Content binds the flare there (particles, a growing glow, the finish sting).
#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"

namespace tf {

class GoalLight : public Component {
  TF_COMPONENT(GoalLight)
 public:
  CallbackList onLit;
  bool lit = false;

  void Update() override;
};

}  // namespace tf
