#pragma once
// Small scenes for the physics tests: boxes placed by name, and a recorder of trigger events.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace tf::test {

struct BoxSpec {
  std::string name;
  Vec3 position{0.f};
  Vec3 size{1.f};
  bool trigger = false;
  int layer = 0;
  Object* parent = nullptr;
};

inline BoxCollider& AddBox(World& world, const BoxSpec& spec) {
  Object& o = world.CreateObject(spec.name, spec.parent);
  o.SetLayer(spec.layer);
  o.GetTransform().SetLocalPosition(spec.position);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(spec.size);
  box.SetIsTrigger(spec.trigger);
  return box;
}

// Writes "<frame> <receiver> <Enter|Stay|Exit> <other>" for every trigger event it receives.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(std::vector<std::string>& log) : _log(log) {}
  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  void Note(const char* kind, Collider& other) {
    _log.push_back(std::to_string(GetWorld().GetTime().frameCount) + " " + GetObject().Name() + " " + kind + " " +
                   other.GetObject().Name());
  }
  std::vector<std::string>& _log;
};

// The events one receiver got from one other collider, as "E4 S5 X6" (enter, stay, exit and
// the frame of each).
inline std::string Story(const std::vector<std::string>& log, const std::string& receiver, const std::string& other) {
  std::string out;
  for (const std::string& line : log) {
    const size_t a = line.find(' ');
    const size_t b = line.find(' ', a + 1);
    const size_t c = line.find(' ', b + 1);
    if (line.substr(a + 1, b - a - 1) != receiver || line.substr(c + 1) != other) continue;
    if (!out.empty()) out += ' ';
    out += line.compare(b + 1, 4, "Exit") == 0 ? 'X' : line[b + 1];
    out += line.substr(0, a);
  }
  return out;
}

}  // namespace tf::test
