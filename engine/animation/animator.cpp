/*
 * Plays the layers of a shared controller and keeps what belongs to one object: parameter values,
 * each layer's state and time, and the behaviour instances. A step goes from Update to StepLayer,
 * which moves the clock, sends events, runs the update hooks and then looks for a transition.
 * Hooks and event receivers may call Play or SetController in the middle of this, so Enter and
 * Apply raise _epoch, and the stepping code compares it after calling out. Parameter setters just
 * store values, which the next step reads through ConditionHolds.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/content_error.h"

namespace tf {

TF_REGISTER_COMPONENT(Animator) {
  // Wraps a setter that takes one string as an operation; an argument of another type is dropped
  // without a log line. It fits only void members with a single string_view parameter, so
  // SetController, which returns a bool, and Play, which has more parameters, get their own
  // lambdas below.
  auto withString = [](void (Animator::*fn)(std::string_view)) {
    return [fn](Animator& a, const Arg& arg) {
      if (const auto* s = std::get_if<std::string>(&arg)) (a.*fn)(*s);
    };
  };
  type.Field("controller", &Animator::controller)
      .Field("avatar", &Animator::avatar)
      .Field("speed", &Animator::speed)
      .Op("SetTrigger", ArgKind::String, withString(&Animator::SetTrigger))
      .Op("ResetTrigger", ArgKind::String, withString(&Animator::ResetTrigger))
      .Op("SetController", ArgKind::String,
          [](Animator& a, const Arg& arg) {
            if (const auto* s = std::get_if<std::string>(&arg)) a.SetController(std::string_view(*s));
          })
      .Op("Play", ArgKind::String, [](Animator& a, const Arg& arg) {
        if (const auto* s = std::get_if<std::string>(&arg)) a.Play(*s);
      });
}

namespace {

// A frame that spans more loops than this (a tiny state length, a long hitch) fires each
// event at most this many times, so one frame's work stays bounded.
constexpr int kMaxLoopsPerStep = 4;

bool IsBool(AnimatorParameterType t) { return t == AnimatorParameterType::Bool; }
bool IsBoolOrTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }
bool IsTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }
bool IsFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }
bool IsInt(AnimatorParameterType t) { return t == AnimatorParameterType::Int; }

// The argument as the receiving operation takes it (content writes 1 for 1.0 and so on).
bool ConvertArg(const Arg& in, ArgKind kind, Arg& out) {
  if (kind == ArgKind::Float) {
    if (const auto* i = std::get_if<int32_t>(&in)) {
      out = static_cast<float>(*i);
      return true;
    }
  } else if (kind == ArgKind::Int) {
    const auto* f = std::get_if<float>(&in);
    // 2147483647.f rounds up to 2147483648 as a float, so the strict comparison keeps the cast
    // within int32 range. 3.0 becomes 3, while 2.5, NaN and infinity stay floats.
    if (f && std::floor(*f) == *f && std::fabs(*f) < 2147483647.f) {
      out = static_cast<int32_t>(*f);
      return true;
    }
  }
  return false;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  if (!state) return false;
  const std::string& own = state->name;
  if (name == own) return true;
  // "Layer.State"
  return name.size() == layerName.size() + 1 + own.size() && name.substr(0, layerName.size()) == layerName &&
         name[layerName.size()] == '.' && name.substr(layerName.size() + 1) == own;
}

// ---- lifecycle ----

void Animator::Awake() { ApplyControllerField(); }

// Fields written after creation (by code rather than by a scene file) still apply before the
// first frame.
void Animator::Start() { ApplyControllerField(); }

void Animator::ApplyControllerField() {
  if (controller.empty() || controller == _appliedControllerField) return;
  // Stored before loading, so a name that failed in Awake is not tried and logged again in Start
  // unless the field has changed.
  _appliedControllerField = controller;
  SetController(std::string_view(controller));
}

void Animator::Update() {
  _retired.clear();
  if (!_controller) return;
  const float rate = speed > 0.f ? speed : 0.f;  // NaN counts as 0 too
  const double seconds = static_cast<double>(GetWorld().GetTime().deltaTime) * rate;
  // Keeps the controller alive through the step even if a hook replaces it.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    StepLayer(layer, seconds);
    // A state change in one layer leaves the others running, but a different controller ends the
    // update: its layers begin with the next one, at time 0.
    if (_controller != keep) return;
  }
}

// ---- controllers ----

bool Animator::SetController(std::string_view name) {
  AnimatorControllerResult loaded = LoadAnimatorControllerFile(name);
  if (!loaded) {
    for (const std::string& line : loaded.errors.Lines()) Log::ErrorF("{}: Animator: {}", GetObject().Name(), line);
    ContentProblems::Note();
    return false;
  }
  // The name may be a view of the controller field itself, as ApplyControllerField passes it, so a
  // separate string is built before the assignment. Setting both fields to the same text keeps
  // Start from applying the controller a second time and resetting its states.
  controller = std::string(name);
  _appliedControllerField = controller;
  Apply(std::move(loaded.controller));
  return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) { Apply(std::move(c)); }

// Drops all run state and rebuilds it from the controller's defaults; parameter values do not
// carry over. Enter hooks do not run here: each LayerRun starts with entered false, and the
// layer's first StepLayer runs them.
void Animator::Apply(std::shared_ptr<const AnimatorController> c) {
  ++_epoch;
  // A hook may be running on one of these right now: free them at the next update.
  for (auto& list : _behaviours) {
    // Moving the list keeps the behaviour objects at their addresses, so a hook that called
    // SetController can finish on a live object. RunHooks then sees the new epoch and returns
    // before it uses its reference to the list again.
    if (!list.empty()) _retired.push_back(std::move(list));
  }
  _behaviours.clear();
  _controller = std::move(c);
  _values.clear();
  _layers.clear();
  _layerStateOffset.clear();
  _eventReported.clear();
  if (!_controller) return;
  for (const auto& p : _controller->parameters) _values.push_back(p.initial);
  _eventReported.assign(static_cast<size_t>(_controller->eventCount), false);
  int offset = 0;
  for (const auto& layer : _controller->layers) {
    // States of all layers share one flat list of behaviours. Layers of 3 and 2 states get offsets
    // 0 and 3, so state 1 of the second layer is entry 4.
    _layerStateOffset.push_back(offset);
    offset += static_cast<int>(layer.states.size());
    LayerRun run;
    run.state = layer.defaultState;
    _layers.push_back(run);
    for (const auto& state : layer.states) {
      auto& list = _behaviours.emplace_back();
      for (const auto& name : state.behaviours) {
        if (auto b = StateBehaviourRegistry::Create(name)) list.push_back(std::move(b));
      }
    }
  }
}

// ---- one step of a layer ----

void Animator::StepLayer(int layer, double seconds) {
  // The calls below can reach game code that enters another state or rebuilds _layers, which would
  // leave run and state stale. A changed epoch therefore ends this layer's step.
  const uint64_t epoch = _epoch;
  LayerRun& run = _layers[static_cast<size_t>(layer)];
  if (run.state < 0) return;
  if (!run.entered) {
    run.entered = true;
    RunHooks(layer, Hook::Enter);
    if (_epoch != epoch) return;
  }
  const AnimatorState& state = _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
  const bool fresh = run.fresh;
  // Both times are counted in passes through the state. With a length of 0.5 s, 0.4 s played and a
  // step of 0.2 s, prev is 0.8 and cur is 1.2.
  const double prev = run.time / state.length;
  // The clock and the fresh flag are written before events and update hooks are called, so a Play
  // made by one of them sets its own values last.
  run.time += seconds;
  run.fresh = false;
  const double cur = run.time / state.length;
  FireEvents(state, prev, cur, fresh);
  if (_epoch != epoch) return;
  RunHooks(layer, Hook::Update);
  if (_epoch != epoch) return;
  TryTransitions(layer, prev, cur);
}

// Each event fires once per pass through the state, and in a looping state once per loop:
// at the points k + time that this step crossed. A new pass also fires events at its start.
void Animator::FireEvents(const AnimatorState& state, double prev, double cur, bool fresh) {
  if (state.events.empty()) return;
  const uint64_t epoch = _epoch;
  // A step covers the points after prev up to and including cur, so a point exactly on the border
  // belongs to one step only. The exception is a fresh pass, where an event at the entry time
  // itself is due.
  auto due = [&](double p) { return (p > prev || (fresh && p == prev)) && p <= cur; };
  double first = 0.0;
  int loops = 0;
  if (state.loop) {
    // For prev 0.8 and cur 1.2 this gives first 0 and loops 1. An event at 0.9 fires with k = 0,
    // and one at 0.1 fires after it with k = 1, at 1.1.
    first = std::floor(prev);
    const double span = std::floor(cur) - first;
    loops = span > kMaxLoopsPerStep ? kMaxLoopsPerStep : static_cast<int>(span);
    if (span > kMaxLoopsPerStep) first = std::floor(cur) - kMaxLoopsPerStep;
  }
  for (int i = 0; i <= loops; ++i) {
    const double k = first + i;
    for (const AnimatorEvent& e : state.events) {
      if (!due(k + e.time)) continue;
      SendEvent(e, state);
      if (_epoch != epoch) return;
    }
  }
}

void Animator::SendEvent(const AnimatorEvent& event, const AnimatorState& state) {
  Object& o = GetObject();
  // Adapt a numeric argument to the receiver's type; receivers of one name share it.
  Arg converted;
  bool useConverted = false;
  for (const auto& c : o.Components()) {
    const OperationInfo* op = c->Type() ? c->Type()->FindOperation(event.operation) : nullptr;
    if (!op) continue;
    useConverted = ConvertArg(event.arg, op->argKind, converted);
    break;
  }
  const int reached = o.SendMessage(event.operation, useConverted ? converted : event.arg);
  if (reached == 0 && !_eventReported[static_cast<size_t>(event.index)]) {
    _eventReported[static_cast<size_t>(event.index)] = true;
    Log::ErrorF("{}: animation event '{}' of state '{}' in {} has no receiver", o.Name(), event.operation,
                state.name, _controller->name);
  }
}

bool Animator::TryTransitions(int layer, double prev, double cur) {
  const AnimatorLayer& def = _controller->layers[static_cast<size_t>(layer)];
  const int current = _layers[static_cast<size_t>(layer)].state;
  const AnimatorState& from = def.states[static_cast<size_t>(current)];
  const AnimatorTransition* chosen = nullptr;
  for (const auto& t : def.anyStateTransitions) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target at each step.
    if (t.to == current && !t.toSelf) continue;
    if (TransitionReady(t, from, prev, cur)) {
      chosen = &t;
      break;
    }
  }
  for (size_t i = 0; !chosen && i < from.transitions.size(); ++i) {
    if (TransitionReady(from.transitions[i], from, prev, cur)) chosen = &from.transitions[i];
  }
  if (!chosen) return false;
  // The triggers that let it through are used up.
  for (const auto& c : chosen->conditions) {
    if (IsTrigger(_controller->parameters[static_cast<size_t>(c.parameter)].type)) {
      // Cleared before the exit hooks run, so those hooks see the trigger as used, and one they
      // set again is kept for a later step.
      _values[static_cast<size_t>(c.parameter)].b = false;
    }
  }
  const uint64_t epoch = _epoch;
  Leave(layer);
  // An exit hook that calls Play or SetController has already decided what comes next, so the
  // chosen target is dropped.
  if (_epoch == epoch) Enter(layer, chosen->to, 0.0);
  return true;
}

bool Animator::TransitionReady(const AnimatorTransition& t, const AnimatorState& from, double prev,
                               double cur) const {
  for (const auto& c : t.conditions) {
    if (!ConditionHolds(c)) return false;
  }
  if (!t.hasExitTime) return true;
  const double e = t.exitTime;
  // These stay ready once the point has passed, so a condition that turns true later still lets
  // the transition through. In a looping state, an exit time of 2.5 means halfway through the
  // third loop or later.
  if (!from.loop || e >= 1.0) return cur >= e;
  // Looping: once per loop, at the point k + exitTime, strictly after the pass began.
  const double k = std::floor(cur - e);
  // With exitTime 0.25, a step from 1.2 to 1.3 gives k = 1 and the point 1.25, which lies after
  // prev: ready. The next step, from 1.3 to 1.4, gives 1.25 again, now behind prev, so a condition
  // that comes true here waits for 2.25.
  return k >= 0.0 && k + e > prev;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const AnimatorValue& v = _values[static_cast<size_t>(c.parameter)];
  // Integers are compared as integers, since a float cannot hold all int32 values exactly. The
  // index c.parameter serves both the controller's parameters and _values, which Apply fills in
  // the same order.
  const bool isInt = IsInt(_controller->parameters[static_cast<size_t>(c.parameter)].type);
  switch (c.mode) {
    case AnimatorConditionMode::IsTrue:
      return v.b;
    case AnimatorConditionMode::IsFalse:
      return !v.b;
    case AnimatorConditionMode::Greater:
      return isInt ? v.i > c.threshold.i : v.f > c.threshold.f;
    case AnimatorConditionMode::Less:
      return isInt ? v.i < c.threshold.i : v.f < c.threshold.f;
    case AnimatorConditionMode::Equals:
      return isInt ? v.i == c.threshold.i : v.f == c.threshold.f;
  }
  return false;
}

void Animator::Enter(int layer, int state, double time) {
  // Raised before the enter hooks, so callers further up the stack stop working on the old state.
  // The run is filled in before the hooks too, so they can query it or call Play, and marking it
  // entered keeps StepLayer from running them again.
  ++_epoch;
  LayerRun& run = _layers[static_cast<size_t>(layer)];
  run.state = state;
  run.time = time;
  run.fresh = true;
  run.entered = true;
  RunHooks(layer, Hook::Enter);
}

void Animator::Leave(int layer) {
  // A default state that has not taken a step yet has had no enter hooks, so a Play before the
  // first update leaves it without exit hooks either.
  if (_layers[static_cast<size_t>(layer)].entered) RunHooks(layer, Hook::Exit);
}

void Animator::RunHooks(int layer, Hook hook) {
  const LayerRun& run = _layers[static_cast<size_t>(layer)];
  auto& list = _behaviours[static_cast<size_t>(FlatStateIndex(layer, run.state))];
  if (list.empty()) return;
  const AnimatorStateInfo info = GetCurrentStateInfo(layer);
  const uint64_t epoch = _epoch;
  for (size_t i = 0; i < list.size(); ++i) {
    AnimationStateBehaviour& b = *list[i];
    switch (hook) {
      case Hook::Enter:
        b.OnStateEnter(*this, info, layer);
        break;
      case Hook::Update:
        b.OnStateUpdate(*this, info, layer);
        break;
      case Hook::Exit:
        b.OnStateExit(*this, info, layer);
        break;
    }
    if (_epoch != epoch) return;  // the state or controller changed under us
  }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!_controller) return;
  if (layer < 0 || layer >= LayerCount()) {
    Log::ErrorF("{}: Animator: no layer {} in {}", GetObject().Name(), layer, _controller->name);
    return;
  }
  const AnimatorLayer& def = _controller->layers[static_cast<size_t>(layer)];
  const int state = def.FindState(stateName);
  if (state < 0) {
    Log::ErrorF("{}: Animator: no state '{}' in layer '{}' of {}", GetObject().Name(), stateName, def.name,
                _controller->name);
    return;
  }
  const uint64_t epoch = _epoch;
  Leave(layer);
  if (_epoch != epoch) return;
  const float t = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime : 0.f;
  // The clock counts seconds: 0.5 in a state of 2 s starts at 1.0. Events before that point are
  // skipped, while one exactly on it is due, as the pass is fresh.
  Enter(layer, state, static_cast<double>(t) * def.states[static_cast<size_t>(state)].length);
}

// ---- state queries ----

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!_controller || layer < 0 || layer >= LayerCount()) return info;
  const LayerRun& run = _layers[static_cast<size_t>(layer)];
  if (run.state < 0) return info;
  const AnimatorLayer& def = _controller->layers[static_cast<size_t>(layer)];
  info.state = &def.states[static_cast<size_t>(run.state)];
  info.layerName = def.name;
  info.normalizedTime = static_cast<float>(run.time / info.state->length);
  return info;
}

// ---- parameters ----

int Animator::ParamByHash(int32_t hash, bool (*typeOk)(AnimatorParameterType)) const {
  if (!_controller) return -1;  // an animator without a controller ignores its callers
  const int i = _controller->FindParameter(hash);
  if (i < 0) {
    Log::ErrorF("{}: Animator: no parameter with hash {} in {}", GetObject().Name(), hash, _controller->name);
    return -1;
  }
  return CheckType(i, typeOk);
}

// By name rather than through the hash, so that a name missing from the controller can never
// reach another parameter whose hash it happens to share.
int Animator::ParamByName(std::string_view name, bool (*typeOk)(AnimatorParameterType)) const {
  if (!_controller) return -1;
  const int i = _controller->FindParameter(name);
  if (i < 0) {
    Log::ErrorF("{}: Animator: no parameter '{}' in {}", GetObject().Name(), name, _controller->name);
    return -1;
  }
  return CheckType(i, typeOk);
}

int Animator::CheckType(int i, bool (*typeOk)(AnimatorParameterType)) const {
  const AnimatorParameter& p = _controller->parameters[static_cast<size_t>(i)];
  if (typeOk(p.type)) return i;
  Log::ErrorF("{}: Animator: parameter '{}' in {} is of another type", GetObject().Name(), p.name, _controller->name);
  return -1;
}

void Animator::SetBool(int32_t hash, bool value) {
  if (const int i = ParamByHash(hash, IsBool); i >= 0) _values[static_cast<size_t>(i)].b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = ParamByName(name, IsBool); i >= 0) _values[static_cast<size_t>(i)].b = value;
}
void Animator::SetFloat(int32_t hash, float value) {
  if (const int i = ParamByHash(hash, IsFloat); i >= 0) _values[static_cast<size_t>(i)].f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = ParamByName(name, IsFloat); i >= 0) _values[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(int32_t hash, int32_t value) {
  if (const int i = ParamByHash(hash, IsInt); i >= 0) _values[static_cast<size_t>(i)].i = value;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  if (const int i = ParamByName(name, IsInt); i >= 0) _values[static_cast<size_t>(i)].i = value;
}
void Animator::SetTrigger(int32_t hash) {
  if (const int i = ParamByHash(hash, IsTrigger); i >= 0) _values[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (const int i = ParamByName(name, IsTrigger); i >= 0) _values[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int32_t hash) {
  if (const int i = ParamByHash(hash, IsTrigger); i >= 0) _values[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = ParamByName(name, IsTrigger); i >= 0) _values[static_cast<size_t>(i)].b = false;
}

bool Animator::GetBool(int32_t hash) const {
  const int i = ParamByHash(hash, IsBoolOrTrigger);
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = ParamByName(name, IsBoolOrTrigger);
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
float Animator::GetFloat(int32_t hash) const {
  const int i = ParamByHash(hash, IsFloat);
  return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.f;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParamByName(name, IsFloat);
  return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.f;
}
int32_t Animator::GetInteger(int32_t hash) const {
  const int i = ParamByHash(hash, IsInt);
  return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
int32_t Animator::GetInteger(std::string_view name) const {
  const int i = ParamByName(name, IsInt);
  return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}

// Asks without logging, unlike the getters, so code can probe for a parameter that a controller
// may lack. False without a controller.
bool Animator::HasParameter(std::string_view name) const {
  return _controller && _controller->FindParameter(name) >= 0;
}

}  // namespace tf
