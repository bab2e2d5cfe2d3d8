#pragma once
// The small pieces of character animation driven by content: the tutorial character's facade,
// the animation-state behaviours that controllers attach by name, and the special animation of
// an object that plays while the player stands in its trigger volume.
#include <cstdint>

#include "engine/animation/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/project_layers.h"

namespace tf {

class Animator;

class FemaleTutorial : public Component {
  TF_COMPONENT(FemaleTutorial)
 public:
  // Hashes of the controller's parameter names, computed once per run.
  static const int32_t sit;
  static const int32_t walk;
  static const int32_t nivraPush;
  static const int32_t nivraStopPush;

  void Awake() override;

  void StartFemaleWalkAnimation();
  void StopFemaleWalkAnimation();
  void SitFemale();
  void StartPushFemale();
  // A second trigger, not a reset of the push trigger.
  void StopPushFemale();

 private:
  Handle<Animator> _animator;
};

// Picks a mirrored push loop 49 times in 100, each time its state is entered.
class PushLoopChooseMirror : public AnimationStateBehaviour {
 public:
  static const int32_t mirror;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) override;
};

// Marks walking states for the content; it does nothing itself.
class WalkStateBehaviour : public AnimationStateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {}
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {}
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {}
};

// Plays this object's special animation ("Special_1") while the player is in its trigger volume.
class PlaySpecialAnimation : public Component {
  TF_COMPONENT(PlaySpecialAnimation)
 public:
  static constexpr const char* kSpecialParameter = "Special_1";
  static constexpr const char* kPlayerTag = ProjectTags::kPlayer;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetSpecial(Collider& other, bool on);
};

}  // namespace tf
