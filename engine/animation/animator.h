#pragma once
// The Animator component: runs an animation controller on its object. Each frame it advances
// every layer by the scaled frame time times `speed`, fires the events the playing state
// passes, runs the state behaviours and takes at most one transition per layer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

// What a layer is playing now. Valid until the animator changes state or controller.
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;
  std::string_view layerName;
  float normalizedTime = 0.f;  // 0 at entry, 1 at the end of one pass; keeps growing after

  bool Valid() const { return state != nullptr; }
  std::string_view Name() const { return state ? std::string_view(state->name) : std::string_view(); }
  int32_t NameHash() const { return state ? state->nameHash : 0; }
  float Length() const { return state ? state->length : 0.f; }
  bool Loop() const { return state && state->loop; }
  AnimatorPose Pose() const { return state ? state->pose : AnimatorPose::Idle; }
  bool Mirrored() const { return state && state->mirrored; }
  // The state's own name, or "Layer.State".
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
  TF_COMPONENT(Animator)
 public:
  // Content fields, applied before the first frame.
  std::string controller;  // file under content/animators/, ".json" optional
  std::string avatar;      // skeleton description; kept for the renderer
  float speed = 1.f;       // playback rate; below 0 counts as 0
  // Where the drawn figure stands relative to the object, in world units: motion that is only
  // seen (a nudge against a wall) while the object, its colliders and its children stay put.
  Vec3 figureOffset{0.f};

  static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Loads content/animators/<name> and starts it from its default states. A controller that
  // fails to load is logged and the current one stays. Returns whether it loaded.
  bool SetController(std::string_view name);
  // Null removes the controller.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return _controller.get(); }
  void SetAvatar(std::string value) { avatar = std::move(value); }
  const std::string& Avatar() const { return avatar; }

  // Parameters, by name or by StringToHash of the name. An unknown parameter or one of
  // another type is logged and left alone; getters then answer false or 0.
  void SetBool(std::string_view name, bool value);
  void SetBool(int32_t hash, bool value);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int32_t hash, float value);
  void SetInteger(std::string_view name, int32_t value);
  void SetInteger(int32_t hash, int32_t value);
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int32_t hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int32_t hash);
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  bool GetBool(int32_t hash) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int32_t hash) const;
  int32_t GetInteger(std::string_view name) const;
  int32_t GetInteger(int32_t hash) const;
  bool HasParameter(std::string_view name) const;

  // States.
  int LayerCount() const { return static_cast<int>(_layers.size()); }
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  // Empty when the layer does not exist or no controller is set.
  std::string_view GetCurrentStateName(int layer = 0) const { return GetCurrentStateInfo(layer).Name(); }
  bool IsName(std::string_view name, int layer = 0) const { return GetCurrentStateInfo(layer).IsName(name); }
  float GetNormalizedTime(int layer = 0) const { return GetCurrentStateInfo(layer).normalizedTime; }
  // Jumps to a state at once (leaving the current one). Logged and ignored if unknown.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);

 private:
  struct LayerRun {
    int state = -1;
    double time = 0.0;     // seconds in the current pass through the state
    bool entered = false;  // the enter hooks ran for this pass
    bool fresh = true;     // no step yet in this pass: events at time 0 are still due
  };

  void ApplyControllerField();
  void Apply(std::shared_ptr<const AnimatorController> controller);
  void StepLayer(int layer, double seconds);
  void FireEvents(const AnimatorState& state, double prev, double cur, bool fresh);
  void SendEvent(const AnimatorEvent& event, const AnimatorState& state);
  bool TryTransitions(int layer, double prev, double cur);
  bool TransitionReady(const AnimatorTransition& t, const AnimatorState& from, double prev, double cur) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void Enter(int layer, int state, double time);
  void Leave(int layer);
  enum class Hook { Enter, Update, Exit };
  void RunHooks(int layer, Hook hook);
  int FlatStateIndex(int layer, int state) const { return _layerStateOffset[static_cast<size_t>(layer)] + state; }
  // -1, with a log line, when the parameter is missing or of another type.
  int ParamByHash(int32_t hash, bool (*typeOk)(AnimatorParameterType)) const;
  int ParamByName(std::string_view name, bool (*typeOk)(AnimatorParameterType)) const;
  int CheckType(int index, bool (*typeOk)(AnimatorParameterType)) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::string _appliedControllerField;
  std::vector<AnimatorValue> _values;
  std::vector<LayerRun> _layers;
  std::vector<int> _layerStateOffset;
  std::vector<std::vector<std::unique_ptr<AnimationStateBehaviour>>> _behaviours;  // per flat state
  std::vector<bool> _eventReported;  // an event with no receiver is logged once per animator
  // Behaviours of a controller replaced while one of them ran; freed at the next update.
  std::vector<std::vector<std::unique_ptr<AnimationStateBehaviour>>> _retired;
  // Counts state and controller changes, so a step notices one made by a hook or event.
  uint64_t _epoch = 0;
};

}  // namespace tf
