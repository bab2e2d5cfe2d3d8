#pragma once
// An animation controller as content describes it: parameters, layers of states, transitions
// with conditions and exit times, events at a state's normalised time, and the names of the
// behaviours attached to states. Loaded once per file and shared by every animator using it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_pose.h"
#include "engine/core/type_info.h"
#include "engine/data/content_error.h"

namespace tf {

// A stable 32-bit hash (FNV-1a) of a parameter or state name; the same in every run.
int32_t AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

// One value of a parameter; only the member of the parameter's type is meaningful.
struct AnimatorValue {
  bool b = false;  // bool and trigger
  int32_t i = 0;
  float f = 0.f;
};

struct AnimatorParameter {
  std::string name;
  int32_t hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  AnimatorValue initial;
};

enum class AnimatorConditionMode {
  IsTrue,   // bool equals true, or trigger set
  IsFalse,  // bool equals false
  Greater,
  Less,
  Equals,
};

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
  AnimatorValue threshold;  // f for float parameters, i for int parameters
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index in the layer, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.f;  // normalised time of the source state
  // Transitions from any state skip their own target unless this is set (else a bool
  // condition would restart the target on every frame).
  bool toSelf = false;
};

struct AnimatorEvent {
  float time = 0.f;  // normalised, 0 to 1
  std::string operation;
  Arg arg;
  int index = 0;  // unique within the controller (for per-animator bookkeeping)
};

struct AnimatorState {
  std::string name;
  int32_t nameHash = 0;
  int32_t fullPathHash = 0;  // hash of "Layer.State"
  float length = 1.f;        // seconds
  bool loop = false;
  AnimatorPose pose = AnimatorPose::Idle;  // what a drawn figure shows
  bool mirrored = false;                   // the figure starts its cycle on the other side
  std::vector<AnimatorEvent> events;  // in time order
  std::vector<std::string> behaviours;
  std::vector<AnimatorTransition> transitions;  // from this state, in file order
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own

  int FindState(std::string_view stateName) const;
};

class AnimatorController {
 public:
  std::string name;  // the file it came from, for messages
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  int eventCount = 0;
  int stateCount = 0;  // over all layers

  // -1 when there is no such parameter.
  int FindParameter(std::string_view parameterName) const;
  int FindParameter(int32_t hash) const;
  int FindLayer(std::string_view layerName) const;
};

struct AnimatorControllerResult {
  std::shared_ptr<const AnimatorController> controller;
  ContentErrors errors;  // every problem, when the controller is null
  explicit operator bool() const { return controller != nullptr; }
  // The problems, one line each: "<file>:<line>: <controller>: <field>: <what is wrong>".
  std::string ErrorText() const;
};

// Parses a controller from the bytes of a JSON file through the content reader (size and depth
// limits, duplicate keys refused); `file` names the file in messages. Every problem is added to
// errors with its line and field, and then the answer is null. Never throws.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view bytes, const std::string& file,
                                                                 ContentErrors& errors);
AnimatorControllerResult LoadAnimatorController(std::string_view bytes, std::string_view name);

// content/animators/<controllerName>(.json), loaded once per path and shared afterwards.
AnimatorControllerResult LoadAnimatorControllerFile(std::string_view controllerName);
// Forgets every cached controller (tools that reload content, tests that rewrite files).
void ClearAnimatorControllerCache();

}  // namespace tf
