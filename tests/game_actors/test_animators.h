#pragma once
// Animation controllers for the actor tests: the parameter names the game code drives, and a
// few states so that state queries have something to answer.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"

namespace tf::testing {

inline constexpr std::string_view kCharacterController = R"({
  "parameters": [
    {"name": "Walking", "type": "bool"}, {"name": "WalkingMirror", "type": "bool"},
    {"name": "Pushing", "type": "trigger"}, {"name": "Sitting", "type": "trigger"},
    {"name": "LookDown", "type": "trigger"}, {"name": "Kneel", "type": "trigger"},
    {"name": "Up", "type": "trigger"}, {"name": "Scared", "type": "trigger"},
    {"name": "HoldingDown", "type": "trigger"}, {"name": "PortalWalkIn", "type": "trigger"},
    {"name": "Mirror", "type": "bool"}, {"name": "Special_1", "type": "bool"},
    {"name": "Walk", "type": "bool"}, {"name": "Sit", "type": "trigger"},
    {"name": "NivraPush", "type": "trigger"}, {"name": "NivraStopPush", "type": "trigger"}
  ],
  "layers": [{
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 1.0, "loop": true},
      {"name": "Kneel", "length": 1.0, "loop": true},
      {"name": "PushLoop", "length": 0.1, "behaviours": ["PushLoopChooseMirror"]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Kneel", "conditions": [{"parameter": "Kneel"}]},
      {"from": "Idle", "to": "PushLoop", "conditions": [{"parameter": "Pushing"}]},
      {"from": "PushLoop", "to": "Idle", "exitTime": 1.0}
    ]
  }]
})";

// Puts an animator running the character controller on the object.
inline Animator& AddCharacterAnimator(Object& object) {
  auto loaded = LoadAnimatorController(kCharacterController, "test_character.json");
  EXPECT_TRUE(loaded) << loaded.ErrorText();
  Animator& animator = object.AddComponent<Animator>();
  animator.SetController(loaded.controller);
  return animator;
}

}  // namespace tf::testing
