#pragma once
// A refused step or push, shown: the figure nudges a little towards where it was refused and
// back, and the "bump" cue plays from the actor's SoundCues. Only the drawn figure moves (the
// animator's figureOffset); the actor's place, its colliders and its checkers stay where they
// are, so nothing the game, the undo or the solver reads changes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"

namespace tf {

class Animator;
class SoundCues;

class ActorBump : public Component {
  TF_COMPONENT(ActorBump)
 public:
  static constexpr float kOutSeconds = 0.06f;
  static constexpr float kBackSeconds = 0.1f;

  float distance = 0.15f;  // how far the figure goes, in world units
  std::string cue = "bump";

  void Awake() override;
  // A bump cut short (the actor switched off) leaves the figure at home.
  void OnDisable() override;
  // A nudge along `direction` (a world vector; its length does not matter). A bump during a
  // bump starts it over.
  void Bump(Vec3 direction);
  bool Bumping() const;

 private:
  Routine Nudge(Vec3 offset);
  Handle<Animator> _animator;
  Handle<SoundCues> _sounds;
  RoutineId _nudge;
};

}  // namespace tf
