#include "engine/animation/animator_controller.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <mutex>

#include "engine/animation/state_behaviour.h"
#include "engine/core/content_path.h"

namespace tf {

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

using Json = nlohmann::json;

constexpr const char* kAnyStateName = "*";

std::string Item(const std::string& list, size_t i) { return fmt::format("{}[{}]", list, i); }
std::string Member(const std::string& object, const char* key) {
  return object.empty() ? std::string(key) : object + "." + key;
}

// Reads one controller file, stopping at the first fault; every fault names the field.
class ControllerParser {
 public:
  explicit ControllerParser(std::string_view file) : _file(file) {}

  AnimatorControllerResult Run(std::string_view bytes) {
    Json root;
    try {
      root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
      return Failed(FormatError("", fmt::format("not valid JSON (at byte {})", e.byte)));
    }
    _c = std::make_shared<AnimatorController>();
    _c->name = _file;
    if (!ReadRoot(root)) return Failed(_error);
    AnimatorControllerResult out;
    out.controller = std::move(_c);
    return out;
  }

 private:
  static AnimatorControllerResult Failed(std::string error) {
    AnimatorControllerResult out;
    out.error = std::move(error);
    return out;
  }
  std::string FormatError(const std::string& field, std::string_view what) const {
    return field.empty() ? fmt::format("{}: {}", _file, what) : fmt::format("{}: {}: {}", _file, field, what);
  }
  bool Fail(const std::string& field, std::string_view what) {
    if (_error.empty()) _error = FormatError(field, what);
    return false;
  }

  // Unknown keys are reported so that a misspelt field does not silently fall back to a default.
  bool CheckKeys(const Json& j, const std::string& field, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) return Fail(field, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
      if (!known) return Fail(Member(field, it.key().c_str()), "unknown field");
    }
    return true;
  }

  bool ReadName(const Json& j, const std::string& field, std::string& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) return Fail(field, "expected a non-empty name");
    out = j.get<std::string>();
    return true;
  }

  bool ReadFloat(const Json& j, const std::string& field, float& out) {
    if (!j.is_number()) return Fail(field, "expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return Fail(field, "number out of range");
    out = static_cast<float>(d);
    return true;
  }

  bool ReadInt(const Json& j, const std::string& field, int32_t& out) {
    if (!j.is_number_integer()) return Fail(field, "expected an integer");
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                               : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                  j.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
      return Fail(field, "integer out of 32-bit range");
    }
    out = static_cast<int32_t>(j.get<int64_t>());
    return true;
  }

  bool ReadBool(const Json& j, const std::string& field, bool& out) {
    if (!j.is_boolean()) return Fail(field, "expected true or false");
    out = j.get<bool>();
    return true;
  }

  bool ReadRoot(const Json& root) {
    if (!CheckKeys(root, "", {"parameters", "layers"})) return false;
    if (root.contains("parameters") && !ReadParameters(root["parameters"])) return false;
    if (!root.contains("layers")) return Fail("layers", "missing");
    return ReadLayers(root["layers"]);
  }

  // ---- parameters ----

  bool ReadParameters(const Json& list) {
    if (!list.is_array()) return Fail("parameters", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      if (!ReadParameter(list[i], Item("parameters", i))) return false;
    }
    return true;
  }

  bool ReadParameter(const Json& j, const std::string& field) {
    if (!CheckKeys(j, field, {"name", "type", "default"})) return false;
    AnimatorParameter p;
    if (!j.contains("name")) return Fail(Member(field, "name"), "missing");
    if (!ReadName(j["name"], Member(field, "name"), p.name)) return false;
    for (const auto& other : _c->parameters) {
      if (other.name == p.name) return Fail(Member(field, "name"), fmt::format("duplicate parameter '{}'", p.name));
    }
    p.hash = AnimatorStringToHash(p.name);
    for (const auto& other : _c->parameters) {
      if (other.hash == p.hash) {
        return Fail(Member(field, "name"), fmt::format("'{}' has the same hash as '{}'", p.name, other.name));
      }
    }
    if (!ReadParameterType(j, field, p.type)) return false;
    if (j.contains("default") && !ReadParameterDefault(j["default"], Member(field, "default"), p)) return false;
    _c->parameters.push_back(std::move(p));
    return true;
  }

  bool ReadParameterType(const Json& j, const std::string& field, AnimatorParameterType& type) {
    const std::string f = Member(field, "type");
    if (!j.contains("type")) return Fail(f, "missing");
    const Json& t = j["type"];
    const std::string s = t.is_string() ? t.get<std::string>() : std::string();
    if (s == "bool") {
      type = AnimatorParameterType::Bool;
    } else if (s == "trigger") {
      type = AnimatorParameterType::Trigger;
    } else if (s == "float") {
      type = AnimatorParameterType::Float;
    } else if (s == "int") {
      type = AnimatorParameterType::Int;
    } else {
      return Fail(f, "expected \"bool\", \"trigger\", \"float\" or \"int\"");
    }
    return true;
  }

  bool ReadParameterDefault(const Json& j, const std::string& field, AnimatorParameter& p) {
    switch (p.type) {
      case AnimatorParameterType::Bool:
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

  bool ReadLayers(const Json& list) {
    if (!list.is_array() || list.empty()) return Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorLayer layer;
      if (!ReadLayer(list[i], Item("layers", i), i, layer)) return false;
      _c->layers.push_back(std::move(layer));
    }
    return true;
  }

  bool ReadLayer(const Json& j, const std::string& field, size_t index, AnimatorLayer& layer) {
    if (!CheckKeys(j, field, {"name", "defaultState", "states", "transitions"})) return false;
    layer.name = index == 0 ? "Base" : fmt::format("Layer{}", index);
    if (j.contains("name") && !ReadName(j["name"], Member(field, "name"), layer.name)) return false;
    if (_c->FindLayer(layer.name) >= 0) {
      return Fail(Member(field, "name"), fmt::format("duplicate layer '{}'", layer.name));
    }
    const std::string statesField = Member(field, "states");
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
      return Fail(statesField, "expected a list of at least one state");
    }
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
      AnimatorState state;
      if (!ReadState(states[i], Item(statesField, i), layer, state)) return false;
      layer.states.push_back(std::move(state));
      ++_c->stateCount;
    }
    if (j.contains("defaultState")) {
      std::string name;
      if (!ReadName(j["defaultState"], Member(field, "defaultState"), name)) return false;
      layer.defaultState = layer.FindState(name);
      if (layer.defaultState < 0) return Fail(Member(field, "defaultState"), fmt::format("unknown state '{}'", name));
    }
    return !j.contains("transitions") || ReadTransitions(j["transitions"], Member(field, "transitions"), layer);
  }

  bool ReadState(const Json& j, const std::string& field, const AnimatorLayer& layer, AnimatorState& state) {
    if (!CheckKeys(j, field, {"name", "length", "loop", "pose", "mirrored", "events", "behaviours"})) return false;
    if (!j.contains("name")) return Fail(Member(field, "name"), "missing");
    if (!ReadName(j["name"], Member(field, "name"), state.name)) return false;
    if (state.name == kAnyStateName) return Fail(Member(field, "name"), "'*' stands for any state and cannot name one");
    if (layer.FindState(state.name) >= 0) {
      return Fail(Member(field, "name"), fmt::format("duplicate state '{}'", state.name));
    }
    state.nameHash = AnimatorStringToHash(state.name);
    state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
    if (j.contains("length")) {
      if (!ReadFloat(j["length"], Member(field, "length"), state.length)) return false;
      if (!(state.length > 0.f)) return Fail(Member(field, "length"), "must be above 0 seconds");
    }
    if (j.contains("loop") && !ReadBool(j["loop"], Member(field, "loop"), state.loop)) return false;
    if (j.contains("pose") && !ReadPose(j["pose"], Member(field, "pose"), state.pose)) return false;
    if (j.contains("mirrored") && !ReadBool(j["mirrored"], Member(field, "mirrored"), state.mirrored)) return false;
    if (j.contains("events") && !ReadEvents(j["events"], Member(field, "events"), state)) return false;
    return !j.contains("behaviours") || ReadBehaviours(j["behaviours"], Member(field, "behaviours"), state);
  }

  bool ReadPose(const Json& j, const std::string& field, AnimatorPose& pose) {
    std::string name;
    if (!ReadName(j, field, name)) return false;
    const std::optional<AnimatorPose> found = AnimatorPoseFromName(name);
    if (!found) {
      std::string known;
      for (int i = 0; i < kAnimatorPoseCount; ++i) {
        known += (i ? ", " : "") + std::string(AnimatorPoseName(static_cast<AnimatorPose>(i)));
      }
      return Fail(field, fmt::format("unknown pose '{}' (one of {})", name, known));
    }
    pose = *found;
    return true;
  }

  bool ReadEvents(const Json& list, const std::string& field, AnimatorState& state) {
    if (!list.is_array()) return Fail(field, "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string f = Item(field, i);
      const Json& j = list[i];
      if (!CheckKeys(j, f, {"time", "call", "arg"})) return false;
      AnimatorEvent e;
      if (!j.contains("time")) return Fail(Member(f, "time"), "missing");
      if (!ReadFloat(j["time"], Member(f, "time"), e.time)) return false;
      if (e.time < 0.f || e.time > 1.f) return Fail(Member(f, "time"), "normalised time must be from 0 to 1");
      if (!j.contains("call")) return Fail(Member(f, "call"), "missing");
      if (!ReadName(j["call"], Member(f, "call"), e.operation)) return false;
      if (j.contains("arg") && !ReadEventArg(j["arg"], Member(f, "arg"), e.arg)) return false;
      e.index = _c->eventCount++;
      state.events.push_back(std::move(e));
    }
    // Stable: events at the same time fire in file order.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    return true;
  }

  bool ReadEventArg(const Json& j, const std::string& field, Arg& arg) {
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
      return Fail(field, "expected true, false, a number or a string");
    }
    return true;
  }

  bool ReadBehaviours(const Json& list, const std::string& field, AnimatorState& state) {
    if (!list.is_array()) return Fail(field, "expected a list of behaviour names");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string name;
      if (!ReadName(list[i], Item(field, i), name)) return false;
      if (!StateBehaviourRegistry::Has(name)) return Fail(Item(field, i), fmt::format("unknown behaviour '{}'", name));
      state.behaviours.push_back(std::move(name));
    }
    return true;
  }

  // ---- transitions ----

  bool ReadTransitions(const Json& list, const std::string& field, AnimatorLayer& layer) {
    if (!list.is_array()) return Fail(field, "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorTransition t;
      if (!ReadTransition(list[i], Item(field, i), layer, t)) return false;
      if (t.from == AnimatorTransition::kAnyState) {
        layer.anyStateTransitions.push_back(std::move(t));
      } else {
        layer.states[static_cast<size_t>(t.from)].transitions.push_back(std::move(t));
      }
    }
    return true;
  }

  bool ReadStateRef(const Json& j, const std::string& field, const AnimatorLayer& layer, bool allowAny, int& out) {
    std::string name;
    if (!ReadName(j, field, name)) return false;
    if (name == kAnyStateName) {
      if (!allowAny) return Fail(field, "a transition cannot lead to any state");
      out = AnimatorTransition::kAnyState;
      return true;
    }
    out = layer.FindState(name);
    return out >= 0 || Fail(field, fmt::format("unknown state '{}'", name));
  }

  bool ReadTransition(const Json& j, const std::string& field, const AnimatorLayer& layer, AnimatorTransition& t) {
    if (!CheckKeys(j, field, {"from", "to", "conditions", "exitTime", "toSelf"})) return false;
    if (!j.contains("from")) return Fail(Member(field, "from"), "missing (a state name, or \"*\" for any state)");
    if (!ReadStateRef(j["from"], Member(field, "from"), layer, true, t.from)) return false;
    if (!j.contains("to")) return Fail(Member(field, "to"), "missing");
    if (!ReadStateRef(j["to"], Member(field, "to"), layer, false, t.to)) return false;
    if (j.contains("exitTime")) {
      t.hasExitTime = true;
      if (!ReadFloat(j["exitTime"], Member(field, "exitTime"), t.exitTime)) return false;
      if (t.exitTime < 0.f) return Fail(Member(field, "exitTime"), "must not be negative");
    }
    if (j.contains("toSelf")) {
      if (!ReadBool(j["toSelf"], Member(field, "toSelf"), t.toSelf)) return false;
      if (t.from != AnimatorTransition::kAnyState) {
        return Fail(Member(field, "toSelf"), "applies only to transitions from any state");
      }
    }
    if (j.contains("conditions") && !ReadConditions(j["conditions"], Member(field, "conditions"), t)) return false;
    // Without either, the transition would fire on every update, forever.
    if (t.conditions.empty() && !t.hasExitTime) return Fail(field, "needs conditions or an exit time");
    return true;
  }

  bool ReadConditions(const Json& list, const std::string& field, AnimatorTransition& t) {
    if (!list.is_array()) return Fail(field, "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorCondition c;
      if (!ReadCondition(list[i], Item(field, i), c)) return false;
      t.conditions.push_back(c);
    }
    return true;
  }

  bool ReadCondition(const Json& j, const std::string& field, AnimatorCondition& c) {
    if (!CheckKeys(j, field, {"parameter", "equals", "greater", "less"})) return false;
    std::string name;
    if (!j.contains("parameter")) return Fail(Member(field, "parameter"), "missing");
    if (!ReadName(j["parameter"], Member(field, "parameter"), name)) return false;
    c.parameter = _c->FindParameter(name);
    if (c.parameter < 0) return Fail(Member(field, "parameter"), fmt::format("unknown parameter '{}'", name));
    const int tests = int(j.contains("equals")) + int(j.contains("greater")) + int(j.contains("less"));
    if (tests > 1) return Fail(field, "use one of \"equals\", \"greater\" or \"less\"");
    const AnimatorParameter& p = _c->parameters[static_cast<size_t>(c.parameter)];
    switch (p.type) {
      case AnimatorParameterType::Trigger:
        if (tests != 0) return Fail(field, fmt::format("'{}' is a trigger: the condition is only that it is set", name));
        c.mode = AnimatorConditionMode::IsTrue;
        return true;
      case AnimatorParameterType::Bool: {
        if (!j.contains("equals")) return Fail(field, fmt::format("'{}' is a bool: compare it with \"equals\"", name));
        bool v = true;
        if (!ReadBool(j["equals"], Member(field, "equals"), v)) return false;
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
    const char* key = j.contains("greater") ? "greater" : j.contains("less") ? "less" : "equals";
    if (!j.contains(key)) return Fail(field, fmt::format("'{}' needs \"equals\", \"greater\" or \"less\"", p.name));
    c.mode = key[0] == 'g' ? AnimatorConditionMode::Greater
                           : key[0] == 'l' ? AnimatorConditionMode::Less : AnimatorConditionMode::Equals;
    if (p.type == AnimatorParameterType::Int) return ReadInt(j[key], Member(field, key), c.threshold.i);
    return ReadFloat(j[key], Member(field, key), c.threshold.f);
  }

  std::string _file;
  std::string _error;
  std::shared_ptr<AnimatorController> _c;
};

// Controller files are small; anything far larger is not one.
constexpr std::streamoff kMaxControllerBytes = 8 << 20;

struct ControllerCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};
ControllerCache& Cache() {
  static ControllerCache cache;
  return cache;
}

// Controller names stay inside animators/: no part may climb with "..".
bool IsPlainControllerName(std::string_view name) {
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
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

bool ReadWholeFile(const std::string& path, std::string& out, std::string& problem) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) {
    problem = "file not found or unreadable";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxControllerBytes) {
    problem = "file is too large for a controller";
    return false;
  }
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) {
    problem = "read failed";
    return false;
  }
  return true;
}

}  // namespace

AnimatorControllerResult LoadAnimatorController(std::string_view bytes, std::string_view name) {
  try {
    return ControllerParser(name).Run(bytes);
  } catch (const std::exception& e) {
    // The parser checks every type before reading it; this is a last guard, not a path.
    AnimatorControllerResult out;
    out.error = fmt::format("{}: {}", name, e.what());
    return out;
  }
}

AnimatorControllerResult LoadAnimatorControllerFile(std::string_view controllerName) {
  AnimatorControllerResult out;
  const std::string rel = ControllerRelativePath(controllerName);
  const auto path = IsPlainControllerName(controllerName) ? ResolveContentPath(rel) : std::nullopt;
  if (!path) {
    out.error = fmt::format("{}: not a controller path inside animators/", rel);
    return out;
  }
  ControllerCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.byPath.find(*path);
    if (it != cache.byPath.end()) {
      out.controller = it->second;
      return out;
    }
  }
  std::string bytes;
  std::string problem;
  if (!ReadWholeFile(*path, bytes, problem)) {
    out.error = fmt::format("{}: {}", rel, problem);
    return out;
  }
  out = LoadAnimatorController(bytes, rel);
  if (out) {
    std::lock_guard lock(cache.mutex);
    // Two loads of the same file racing end with one shared copy.
    out.controller = cache.byPath.emplace(*path, out.controller).first->second;
  }
  return out;
}

void ClearAnimatorControllerCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().byPath.clear();
}

}  // namespace tf
