#pragma once
// Component and asset types that exist only for these tests; they register like any other.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"

namespace tf::test {

// What happened, in order: "Awake probe1", "Ping probe1", "AddCount probe1 3", ...
std::vector<std::string>& Trace();

enum class Mode { IDLE, RUNNING, DONE };

class ProbeData : public Asset {
  TF_ASSET(ProbeData)

 public:
  void Raise() { ++raised; }
  void AddPoints(int32_t n) { points += n; }
  int32_t points = 0;
  std::string title;
  int raised = 0;
};

// A different asset type, to check that references respect types.
class OtherData : public Asset {
  TF_ASSET(OtherData)

 public:
  std::shared_ptr<ProbeData> inner;
  std::shared_ptr<OtherData> next;
};

class ProbeBase : public Component {
  TF_COMPONENT(ProbeBase)

 public:
  void Ping() { Note("Ping"); }
  void Note(const std::string& what) const;
  std::string baseLabel;
};

class Probe : public ProbeBase {
  TF_COMPONENT(Probe)

 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (traceUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void AddCount(int32_t n) {
    count += n;
    Note("AddCount " + std::to_string(n));
  }
  void SetFlag(bool b) {
    flag = b;
    Note(std::string("SetFlag ") + (b ? "true" : "false"));
  }
  void SetSpeed(float f) {
    speed = f;
    Note("SetSpeed " + std::to_string(f));
  }
  void SetLabel(const std::string& s) {
    label = s;
    Note("SetLabel " + s);
  }
  void SetTarget(Object* o) {
    target.Reset(o);
    Note("SetTarget " + (o ? o->Name() : std::string("none")));
  }
  int32_t Count() const { return count; }
  void Fire() const { onEvent.Invoke(); }

  bool flag = false;
  int32_t count = 0;
  float speed = 0.f;
  std::string label;
  Mode mode = Mode::IDLE;
  Vec3 offset{0.f};
  LayerMask hits;
  Color tint;
  std::vector<int32_t> numbers;
  std::map<std::string, float> weights;
  std::map<int32_t, bool> levels;
  std::map<Mode, int32_t> perMode;
  Handle<Object> target;
  Handle<Probe> other;
  std::shared_ptr<ProbeData> data;
  CallbackList onEvent;
  bool traceUpdates = false;
};

// Holds a process-wide value, as some game components do.
class Settings : public Component {
  TF_COMPONENT(Settings)

 public:
  static int32_t globalValue;
};

// Not addable from content.
class AbstractThing : public Component {
  TF_COMPONENT(AbstractThing)

 public:
  virtual void Do() = 0;
};

}  // namespace tf::test
