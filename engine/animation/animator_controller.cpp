/*
 * Turns the JSON of an animation controller into an immutable AnimatorController, or into a list
 * of problems. LoadAnimatorControllerFile checks the name, asks a cache guarded by a mutex and on
 * a miss reads the file and hands the bytes to ControllerParser. The parser goes on after a
 * problem to collect others, but one new problem is enough for Run to return no controller. Its
 * reading order matters: parameters come before layers, and a layer's states before its default
 * state and transitions, since names are resolved to list indices as they are read.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "engine/animation/state_behaviour.h"
#include "engine/core/content_path.h"
#include "engine/data/content_check.h"
#include "engine/data/content_source.h"
#include "engine/data/json_lines.h"

namespace tf {

// FNV-1a over the bytes of the name: case matters, and the unsigned arithmetic wraps. Reading the
// bytes as unsigned char keeps the result the same on platforms where char is signed. Names that
// differ can share a hash, which UniqueParameter guards against for parameters.
int32_t AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(int32_t hash) const {
  // At most one parameter can match in a parsed controller, as UniqueParameter refuses a second
  // one with the same hash.
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

namespace {

constexpr const char* kAnyStateName = "*";

// Together these build the field paths used in messages: Item("layers", 0) gives "layers[0]", and
// Member of that with "name" gives "layers[0].name". At the root, where the path is empty, the key
// stands alone.
std::string Item(const std::string& list, size_t i) { return fmt::format("{}[{}]", list, i); }
std::string Member(const std::string& object, const char* key) {
  return object.empty() ? std::string(key) : object + "." + key;
}
const Json* MemberOf(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// "animators/npc/tutorial.json" -> "npc/tutorial": how messages name the controller.
std::string ControllerNameOf(std::string_view file) {
  std::string_view name = file;
  if (name.substr(0, 10) == "animators/") name.remove_prefix(10);
  if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.remove_suffix(5);
  return std::string(name);
}

// Reads one controller file and reports every problem, each with its line and field. A part
// with a problem is left out, and what refers to it is not reported again where that can be
// told apart (a condition on a parameter whose type was wrong).
class ControllerParser {
 public:
  // _object is made from _file, not from the moved-from argument, which works because _file is
  // declared before it. The parser keeps a view of the bytes and a reference to the errors, so
  // both must outlive it.
  ControllerParser(std::string_view bytes, std::string file, ContentErrors& errors)
      : _bytes(bytes), _file(std::move(file)), _object(ControllerNameOf(_file)), _errors(errors) {}

  std::shared_ptr<const AnimatorController> Run() {
    std::optional<Json> doc = ParseContentJson(_bytes, _file, _errors);
    if (!doc) return nullptr;
    _root = &*doc;
    _c = std::make_shared<AnimatorController>();
    _c->name = _file;
    // The list may already hold problems from earlier calls, so only the growth during this run
    // decides.
    const size_t before = _errors.Size();
    ReadRoot(*doc);
    if (_errors.Size() != before) return nullptr;
    return std::move(_c);
  }

 private:
  // Always false, so that a reader can end with `return Fail(...)`.
  bool Fail(const Json& at, const std::string& field, std::string_view what) {
    if (!_lines) _lines.emplace(_bytes, *_root);
    _errors.Add(_file, _object, field.empty() ? "-" : field, std::string(what), _lines->LineOf(at));
    return false;
  }

  // Unknown keys are reported so that a misspelt field does not silently fall back to a default;
  // the known ones are still read. False when `j` is no object at all.
  bool CheckKeys(const Json& j, const std::string& field, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) return Fail(j, field, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
      if (!known) Fail(*it, Member(field, it.key().c_str()), "unknown field");
    }
    // True despite unknown keys, so the caller goes on reading; the problems already added still
    // make Run return null.
    return true;
  }

  // Like the number and bool readers below, writes out only on success, so a failed read leaves
  // the caller's default in place.
  bool ReadName(const Json& j, const std::string& field, std::string& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) return Fail(j, field, "expected a non-empty name");
    out = j.get<std::string>();
    return true;
  }

  bool ReadFloat(const Json& j, const std::string& field, float& out) {
    if (!j.is_number()) return Fail(j, field, "expected a number");
    const double d = j.get<double>();
    // The limit is checked on the double, since a value such as 1e300 would not fit the float
    // cast.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return Fail(j, field, "number out of range");
    out = static_cast<float>(d);
    return true;
  }

  bool ReadInt(const Json& j, const std::string& field, int32_t& out) {
    if (!j.is_number_integer()) return Fail(j, field, "expected an integer");
    // Unsigned values are compared as unsigned first: read as int64, 18446744073709551615 would
    // turn into -1 and pass the range test. A number written as 1.0 is not an integer here and was
    // refused above.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                               : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                  j.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
      return Fail(j, field, "integer out of 32-bit range");
    }
    out = static_cast<int32_t>(j.get<int64_t>());
    return true;
  }

  bool ReadBool(const Json& j, const std::string& field, bool& out) {
    if (!j.is_boolean()) return Fail(j, field, "expected true or false");
    out = j.get<bool>();
    return true;
  }

  // A required member: its value, or null after reporting it missing.
  const Json* Require(const Json& object, const std::string& field, const char* key,
                      std::string_view missing = "missing") {
    // A missing member has no place of its own, so the problem is reported at the enclosing object
    // under the path of the missing key.
    const Json* value = MemberOf(object, key);
    if (!value) Fail(object, Member(field, key), missing);
    return value;
  }

  void ReadRoot(const Json& root) {
    if (!CheckKeys(root, "", {"parameters", "layers"})) return;
    if (const Json* parameters = MemberOf(root, "parameters")) ReadParameters(*parameters);
    if (const Json* layers = Require(root, "", "layers")) ReadLayers(*layers);
  }

  // ---- parameters ----

  void ReadParameters(const Json& list) {
    if (!list.is_array()) {
      Fail(list, "parameters", "expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) ReadParameter(list[i], Item("parameters", i));
  }

  void ReadParameter(const Json& j, const std::string& field) {
    if (!CheckKeys(j, field, {"name", "type", "default"})) return;
    AnimatorParameter p;
    const Json* name = Require(j, field, "name");
    if (!name || !ReadName(*name, Member(field, "name"), p.name) || !UniqueParameter(*name, field, p)) {
      ReadParameterType(j, field, p.type);  // still reported
      return;
    }
    if (!ReadParameterType(j, field, p.type)) {
      _untypedParameters.push_back(p.name);  // conditions on it are not reported again
      return;
    }
    // A bad default is reported but the parameter stays, so conditions that use it are not called
    // unknown as well.
    if (const Json* initial = MemberOf(j, "default")) ReadParameterDefault(*initial, Member(field, "default"), p);
    _c->parameters.push_back(std::move(p));
  }

  bool UniqueParameter(const Json& name, const std::string& field, AnimatorParameter& p) {
    // Names are compared before hashes, so a repeated name is reported as a duplicate and not as a
    // hash clash. The hash must be unique because callers can address a parameter by hash alone.
    // Sets p.hash along the way.
    for (const auto& other : _c->parameters) {
      if (other.name == p.name) return Fail(name, Member(field, "name"), fmt::format("duplicate parameter '{}'", p.name));
    }
    p.hash = AnimatorStringToHash(p.name);
    for (const auto& other : _c->parameters) {
      if (other.hash == p.hash) {
        return Fail(name, Member(field, "name"), fmt::format("'{}' has the same hash as '{}'", p.name, other.name));
      }
    }
    return true;
  }

  bool ReadParameterType(const Json& j, const std::string& field, AnimatorParameterType& type) {
    const Json* t = Require(j, field, "type");
    if (!t) return false;
    const std::string s = t->is_string() ? t->get<std::string>() : std::string();
    if (s == "bool") {
      type = AnimatorParameterType::Bool;
    } else if (s == "trigger") {
      type = AnimatorParameterType::Trigger;
    } else if (s == "float") {
      type = AnimatorParameterType::Float;
    } else if (s == "int") {
      type = AnimatorParameterType::Int;
    } else {
      return Fail(*t, Member(field, "type"), "expected \"bool\", \"trigger\", \"float\" or \"int\"");
    }
    return true;
  }

  bool ReadParameterDefault(const Json& j, const std::string& field, AnimatorParameter& p) {
    switch (p.type) {
      case AnimatorParameterType::Bool:
      // Triggers keep their state in the same bool, so a default of true starts the trigger set.
      case AnimatorParameterType::Trigger:
        return ReadBool(j, field, p.initial.b);
      case AnimatorParameterType::Float:
        return ReadFloat(j, field, p.initial.f);
      case AnimatorParameterType::Int:
        return ReadInt(j, field, p.initial.i);
    }
    return false;
  }

  // ---- layers and states ----

  void ReadLayers(const Json& list) {
    if (!list.is_array() || list.empty()) {
      Fail(list, "layers", "expected a list of at least one layer");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorLayer layer;
      if (ReadLayer(list[i], Item("layers", i), i, layer)) _c->layers.push_back(std::move(layer));
    }
  }

  // False when the layer cannot be kept (not an object, or its name taken).
  bool ReadLayer(const Json& j, const std::string& field, size_t index, AnimatorLayer& layer) {
    if (!CheckKeys(j, field, {"name", "defaultState", "states", "transitions"})) return false;
    // Unnamed layers are called "Base" for the first and "Layer1", "Layer2" and so on by position.
    // The name is settled before the states are read, since it goes into their fullPathHash.
    layer.name = index == 0 ? "Base" : fmt::format("Layer{}", index);
    const Json* name = MemberOf(j, "name");
    if (name) ReadName(*name, Member(field, "name"), layer.name);
    const bool unique = _c->FindLayer(layer.name) < 0;
    // A layer with a taken name is still read to the end to report what else is wrong in it;
    // returning false then drops it.
    if (!unique) Fail(name ? *name : j, Member(field, "name"), fmt::format("duplicate layer '{}'", layer.name));
    ReadStates(j, Member(field, "states"), layer);
    if (const Json* initial = MemberOf(j, "defaultState")) ReadDefaultState(*initial, Member(field, "defaultState"), layer);
    if (const Json* transitions = MemberOf(j, "transitions")) {
      ReadTransitions(*transitions, Member(field, "transitions"), layer);
    }
    return unique;
  }

  void ReadStates(const Json& layerJson, const std::string& field, AnimatorLayer& layer) {
    const Json* states = MemberOf(layerJson, "states");
    if (!states || !states->is_array() || states->empty()) {
      Fail(states ? *states : layerJson, field, "expected a list of at least one state");
      return;
    }
    for (size_t i = 0; i < states->size(); ++i) {
      AnimatorState state;
      // A dropped state takes no index, so indices count the states kept, which is what FindState
      // returns.
      if (!ReadState((*states)[i], Item(field, i), layer, state)) continue;
      layer.states.push_back(std::move(state));
      ++_c->stateCount;
    }
  }

  void ReadDefaultState(const Json& j, const std::string& field, AnimatorLayer& layer) {
    std::string name;
    if (!ReadName(j, field, name)) return;
    const int found = layer.FindState(name);
    if (found < 0) {
      Fail(j, field, fmt::format("unknown state '{}'", name));
      return;
    }
    layer.defaultState = found;
  }

  // False when the state has no name it can be kept under; its other fields are reported either way.
  bool ReadState(const Json& j, const std::string& field, const AnimatorLayer& layer, AnimatorState& state) {
    if (!CheckKeys(j, field, {"name", "length", "loop", "pose", "mirrored", "events", "behaviours"})) return false;
    const bool named = ReadStateName(j, field, layer, state);
    if (const Json* length = MemberOf(j, "length")) {
      // The animator divides play time by the length, so it must be above zero. The test runs on
      // the float, which also catches a tiny number such as 1e-60 that narrows to 0.
      if (ReadFloat(*length, Member(field, "length"), state.length) && !(state.length > 0.f)) {
        Fail(*length, Member(field, "length"), "must be above 0 seconds");
      }
    }
    if (const Json* loop = MemberOf(j, "loop")) ReadBool(*loop, Member(field, "loop"), state.loop);
    if (const Json* pose = MemberOf(j, "pose")) ReadPose(*pose, Member(field, "pose"), state.pose);
    if (const Json* mirrored = MemberOf(j, "mirrored")) ReadBool(*mirrored, Member(field, "mirrored"), state.mirrored);
    if (const Json* events = MemberOf(j, "events")) ReadEvents(*events, Member(field, "events"), state);
    if (const Json* behaviours = MemberOf(j, "behaviours")) ReadBehaviours(*behaviours, Member(field, "behaviours"), state);
    return named;
  }

  bool ReadStateName(const Json& j, const std::string& field, const AnimatorLayer& layer, AnimatorState& state) {
    const Json* name = Require(j, field, "name");
    if (!name || !ReadName(*name, Member(field, "name"), state.name)) return false;
    if (state.name == kAnyStateName) {
      return Fail(*name, Member(field, "name"), "'*' stands for any state and cannot name one");
    }
    if (layer.FindState(state.name) >= 0) {
      return Fail(*name, Member(field, "name"), fmt::format("duplicate state '{}'", state.name));
    }
    state.nameHash = AnimatorStringToHash(state.name);
    // Hash of the qualified name, such as "Base.Run", so that states of one name in different
    // layers hash different text.
    state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
    return true;
  }

  void ReadPose(const Json& j, const std::string& field, AnimatorPose& pose) {
    std::string name;
    if (!ReadName(j, field, name)) return;
    const std::optional<AnimatorPose> found = AnimatorPoseFromName(name);
    if (!found) {
      std::string known;
      for (int i = 0; i < kAnimatorPoseCount; ++i) {
        known += (i ? ", " : "") + std::string(AnimatorPoseName(static_cast<AnimatorPose>(i)));
      }
      Fail(j, field, fmt::format("unknown pose '{}' (one of {})", name, known));
      return;
    }
    pose = *found;
  }

  void ReadEvents(const Json& list, const std::string& field, AnimatorState& state) {
    if (!list.is_array()) {
      Fail(list, field, "expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorEvent e;
      if (!ReadEvent(list[i], Item(field, i), e)) continue;
      // Numbers events across the whole controller, not per state; the animator uses the number to
      // remember which events it has reported. It is given before sorting, so it need not match
      // the position in the list.
      e.index = _c->eventCount++;
      state.events.push_back(std::move(e));
    }
    // Stable: events at the same time fire in file order.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
  }

  bool ReadEvent(const Json& j, const std::string& field, AnimatorEvent& e) {
    if (!CheckKeys(j, field, {"time", "call", "arg"})) return false;
    bool ok = true;
    if (const Json* time = Require(j, field, "time")) {
      if (!ReadFloat(*time, Member(field, "time"), e.time)) {
        ok = false;
      } else if (e.time < 0.f || e.time > 1.f) {
        ok = Fail(*time, Member(field, "time"), "normalised time must be from 0 to 1");
      }
    } else {
      ok = false;
    }
    const Json* call = Require(j, field, "call");
    // The old value of ok comes last so that the read happens, and reports its problems, even
    // after an earlier failure. The line below does the same.
    ok = call && ReadName(*call, Member(field, "call"), e.operation) && ok;
    if (const Json* arg = MemberOf(j, "arg")) ok = ReadEventArg(*arg, Member(field, "arg"), e.arg) && ok;
    return ok;
  }

  bool ReadEventArg(const Json& j, const std::string& field, Arg& arg) {
    // Integers are tested before numbers, because is_number holds for them too: 1 is kept as an
    // int32 and 1.5 as a float. The animator later converts to the receiver's type where the value
    // allows it.
    if (j.is_boolean()) {
      arg = j.get<bool>();
    } else if (j.is_number_integer()) {
      int32_t i = 0;
      if (!ReadInt(j, field, i)) return false;
      arg = i;
    } else if (j.is_number()) {
      float f = 0.f;
      if (!ReadFloat(j, field, f)) return false;
      arg = f;
    } else if (j.is_string()) {
      arg = j.get<std::string>();
    } else {
      return Fail(j, field, "expected true, false, a number or a string");
    }
    return true;
  }

  void ReadBehaviours(const Json& list, const std::string& field, AnimatorState& state) {
    if (!list.is_array()) {
      Fail(list, field, "expected a list of behaviour names");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      std::string name;
      if (!ReadName(list[i], Item(field, i), name)) continue;
      // Checked here because the animator skips a name it cannot create without a message. A
      // behaviour thus has to be registered before a controller that uses it is loaded.
      if (!StateBehaviourRegistry::Has(name)) {
        Fail(list[i], Item(field, i), fmt::format("unknown behaviour '{}'", name));
        continue;
      }
      state.behaviours.push_back(std::move(name));
    }
  }

  // ---- transitions ----

  void ReadTransitions(const Json& list, const std::string& field, AnimatorLayer& layer) {
    if (!list.is_array()) {
      Fail(list, field, "expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorTransition t;
      if (!ReadTransition(list[i], Item(field, i), layer, t)) continue;
      // Any-state transitions get a list of their own, which the animator tries before those of
      // the current state. Both lists keep file order, and the first ready transition in a list
      // wins.
      if (t.from == AnimatorTransition::kAnyState) {
        layer.anyStateTransitions.push_back(std::move(t));
      } else {
        layer.states[static_cast<size_t>(t.from)].transitions.push_back(std::move(t));
      }
    }
  }

  bool ReadStateRef(const Json& j, const std::string& field, const AnimatorLayer& layer, bool allowAny, int& out) {
    std::string name;
    if (!ReadName(j, field, name)) return false;
    // Only "from" may use "*"; the mark becomes kAnyState, which callers must test before using
    // the value as an index.
    if (name == kAnyStateName) {
      if (!allowAny) return Fail(j, field, "a transition cannot lead to any state");
      out = AnimatorTransition::kAnyState;
      return true;
    }
    out = layer.FindState(name);
    return out >= 0 || Fail(j, field, fmt::format("unknown state '{}'", name));
  }

  bool ReadTransition(const Json& j, const std::string& field, const AnimatorLayer& layer, AnimatorTransition& t) {
    if (!CheckKeys(j, field, {"from", "to", "conditions", "exitTime", "toSelf"})) return false;
    const Json* from = Require(j, field, "from", "missing (a state name, or \"*\" for any state)");
    const bool fromOk = from && ReadStateRef(*from, Member(field, "from"), layer, true, t.from);
    const Json* to = Require(j, field, "to");
    const bool toOk = to && ReadStateRef(*to, Member(field, "to"), layer, false, t.to);
    bool ok = fromOk && toOk;
    if (const Json* exitTime = MemberOf(j, "exitTime")) {
      // Set by the presence of the field, even if its value turns out bad, so that the check at
      // the end does not also complain of a missing exit time. The value may exceed 1: 2.5 waits
      // for two and a half passes.
      t.hasExitTime = true;
      if (!ReadFloat(*exitTime, Member(field, "exitTime"), t.exitTime)) {
        ok = false;
      } else if (t.exitTime < 0.f) {
        ok = Fail(*exitTime, Member(field, "exitTime"), "must not be negative");
      }
    }
    if (const Json* toSelf = MemberOf(j, "toSelf")) {
      // The check for any state asks fromOk first, since after a failed "from" it is unknown where
      // the transition was meant to start.
      if (!ReadBool(*toSelf, Member(field, "toSelf"), t.toSelf)) {
        ok = false;
      } else if (fromOk && t.from != AnimatorTransition::kAnyState) {
        ok = Fail(*toSelf, Member(field, "toSelf"), "applies only to transitions from any state");
      }
    }
    // Remembers whether the conditions list was bad, so that a list left empty by its own errors
    // is not reported as missing too.
    bool conditionsOk = true;
    if (const Json* conditions = MemberOf(j, "conditions")) {
      conditionsOk = ReadConditions(*conditions, Member(field, "conditions"), t);
    }
    // Without either, the transition would fire on every update, forever.
    if (conditionsOk && t.conditions.empty() && !t.hasExitTime) return Fail(j, field, "needs conditions or an exit time");
    return ok && conditionsOk;
  }

  bool ReadConditions(const Json& list, const std::string& field, AnimatorTransition& t) {
    if (!list.is_array()) return Fail(list, field, "expected a list");
    // Goes through the whole list to report each bad condition; one failure is enough to refuse
    // the transition.
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorCondition c;
      if (ReadCondition(list[i], Item(field, i), c)) {
        t.conditions.push_back(c);
      } else {
        ok = false;
      }
    }
    return ok;
  }

  bool ReadCondition(const Json& j, const std::string& field, AnimatorCondition& c) {
    if (!CheckKeys(j, field, {"parameter", "equals", "greater", "less"})) return false;
    std::string name;
    const Json* parameter = Require(j, field, "parameter");
    if (!parameter || !ReadName(*parameter, Member(field, "parameter"), name)) return false;
    c.parameter = _c->FindParameter(name);
    if (c.parameter < 0) {
      const bool untyped = std::find(_untypedParameters.begin(), _untypedParameters.end(), name) != _untypedParameters.end();
      return untyped ? false : Fail(*parameter, Member(field, "parameter"), fmt::format("unknown parameter '{}'", name));
    }
    // The tests are counted before the type is looked at, so ReadComparison can rely on at most
    // one being present.
    const int tests = int(j.contains("equals")) + int(j.contains("greater")) + int(j.contains("less"));
    if (tests > 1) return Fail(j, field, "use one of \"equals\", \"greater\" or \"less\"");
    const AnimatorParameter& p = _c->parameters[static_cast<size_t>(c.parameter)];
    switch (p.type) {
      case AnimatorParameterType::Trigger:
        if (tests != 0) return Fail(j, field, fmt::format("'{}' is a trigger: the condition is only that it is set", name));
        // A trigger condition shares IsTrue with bools; the animator clears the trigger when the
        // transition is taken.
        c.mode = AnimatorConditionMode::IsTrue;
        return true;
      case AnimatorParameterType::Bool: {
        const Json* equals = MemberOf(j, "equals");
        if (!equals) return Fail(j, field, fmt::format("'{}' is a bool: compare it with \"equals\"", name));
        bool v = true;
        if (!ReadBool(*equals, Member(field, "equals"), v)) return false;
        // "equals": false turns into the IsFalse mode, so bool conditions need no threshold.
        c.mode = v ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
        return true;
      }
      case AnimatorParameterType::Float:
      case AnimatorParameterType::Int:
        return ReadComparison(j, field, p, c);
    }
    return false;
  }

  bool ReadComparison(const Json& j, const std::string& field, const AnimatorParameter& p, AnimatorCondition& c) {
    // With neither "greater" nor "less" present the key falls back to "equals", which may be
    // absent too; the lookup below then reports it. The first letter of the key is enough to
    // choose the mode.
    const char* key = j.contains("greater") ? "greater" : j.contains("less") ? "less" : "equals";
    const Json* threshold = MemberOf(j, key);
    if (!threshold) return Fail(j, field, fmt::format("'{}' needs \"equals\", \"greater\" or \"less\"", p.name));
    c.mode = key[0] == 'g' ? AnimatorConditionMode::Greater
                           : key[0] == 'l' ? AnimatorConditionMode::Less : AnimatorConditionMode::Equals;
    // The threshold goes into the member that matches the parameter's type, which is the one the
    // animator compares. An int parameter refuses 2.5.
    if (p.type == AnimatorParameterType::Int) return ReadInt(*threshold, Member(field, key), c.threshold.i);
    return ReadFloat(*threshold, Member(field, key), c.threshold.f);
  }

  std::string_view _bytes;
  std::string _file;
  std::string _object;
  ContentErrors& _errors;
  const Json* _root = nullptr;
  std::optional<JsonLines> _lines;  // made at the first problem
  std::shared_ptr<AnimatorController> _c;
  std::vector<std::string> _untypedParameters;
};

// Parsed controllers by resolved path, shared as const by the animators that use them. Hold the
// mutex for any access to the map.
struct ControllerCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};
ControllerCache& Cache() {
  // Built on the first call and initialised once even if threads race, so it does not depend on
  // the order in which other files' statics start up.
  static ControllerCache cache;
  return cache;
}

// Controller names stay inside animators/: no part may climb with "..".
bool IsPlainControllerName(std::string_view name) {
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // Compares whole parts between slashes: "npc/../x" is refused for its second part, while
    // "a..b" passes. The last part, or the whole name if it has no slash, is tested too before the
    // function returns true.
    if (name.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string ControllerRelativePath(std::string_view controllerName) {
  std::string rel = "animators/";
  rel.append(controllerName);
  const bool hasExtension = rel.size() >= 5 && rel.compare(rel.size() - 5, 5, ".json") == 0;
  if (!hasExtension) rel += ".json";
  return rel;
}

// `tilefall check` reads every controller file.
const bool kControllerCheckerRegistered = [] {
  // Runs during static initialisation; the constant exists to make that happen. The loaded
  // controller is thrown away, as the checker wants only the problems, and the cache is not
  // involved. Files without a .json ending are passed over.
  ContentCheckers::Register("animators", [](const std::string& path, std::string_view bytes, ContentErrors& errors) {
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) return;
    LoadAnimatorController(bytes, path, errors);
  });
  return true;
}();

}  // namespace

std::string AnimatorControllerResult::ErrorText() const {
  std::string text;
  for (const std::string& line : errors.Lines()) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view bytes, const std::string& file,
                                                                 ContentErrors& errors) {
  try {
    return ControllerParser(bytes, file, errors).Run();
  } catch (const std::exception& e) {
    // The parser checks every type before reading it; this is a last guard, not a path.
    errors.Add(file, ControllerNameOf(file), "-", e.what());
    return nullptr;
  }
}

AnimatorControllerResult LoadAnimatorController(std::string_view bytes, std::string_view name) {
  AnimatorControllerResult out;
  // The name takes the place of the file path in messages, and the result is not put in the cache.
  out.controller = LoadAnimatorController(bytes, std::string(name), out.errors);
  return out;
}

AnimatorControllerResult LoadAnimatorControllerFile(std::string_view controllerName) {
  AnimatorControllerResult out;
  const std::string rel = ControllerRelativePath(controllerName);
  // The name is tested for ".." before it is resolved, and both failures end in the same message.
  const auto path = IsPlainControllerName(controllerName) ? ResolveContentPath(rel) : std::nullopt;
  if (!path) {
    out.errors.Add(rel, ControllerNameOf(rel), "-", "not a controller path inside animators/");
    return out;
  }
  ControllerCache& cache = Cache();
  {
    // The lock is let go before the file is read and parsed, so a slow load does not hold up
    // lookups of other controllers. It is taken again to store the result.
    std::lock_guard lock(cache.mutex);
    auto it = cache.byPath.find(*path);
    if (it != cache.byPath.end()) {
      out.controller = it->second;
      return out;
    }
  }
  std::string whyNot;
  const std::optional<std::string> bytes = DiskContentSource().Read(rel, whyNot);
  if (!bytes) {
    out.errors.Add(rel, ControllerNameOf(rel), "-", whyNot);
    return out;
  }
  out.controller = LoadAnimatorController(*bytes, rel, out.errors);
  // A failed load is not cached, so the next request reads the file again and can succeed once it
  // has been corrected.
  if (out) {
    std::lock_guard lock(cache.mutex);
    // Two loads of the same file racing end with one shared copy.
    out.controller = cache.byPath.emplace(*path, out.controller).first->second;
  }
  return out;
}

void ClearAnimatorControllerCache() {
  // Animators keep their controllers through their own shared pointers; clearing makes later loads
  // read the files anew.
  std::lock_guard lock(Cache().mutex);
  Cache().byPath.clear();
}

}  // namespace tf
