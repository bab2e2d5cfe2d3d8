#include "game/presentation/object_swapper.h"

#include <random>

namespace tf {

namespace {
std::string NameOf(const ObjectSwapper::Json& o) {
  if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
  if (o.contains("prefab") && o["prefab"].is_string()) return o["prefab"].get<std::string>();
  return std::string();
}

void PositionOf(const ObjectSwapper::Json& o, float& x, float& y, float& z) {
  x = y = z = 0.f;
  if (!o.contains("transform") || !o["transform"].is_object()) return;
  const auto& t = o["transform"];
  if (!t.contains("position") || !t["position"].is_array() || t["position"].size() != 3) return;
  const auto& p = t["position"];
  if (!p[0].is_number() || !p[1].is_number() || !p[2].is_number()) return;
  x = p[0].get<float>();
  y = p[1].get<float>();
  z = p[2].get<float>();
}
}  // namespace

int ObjectSwapper::SwapButton(Json& scene) {
  names = {"Potato", "Tomato", "Carrot", "Cucumber", "Chicken", "Turkey"};
  _swappedTemplateName = swappedObjectTemplate;
  allObjectsForSwapping.clear();
  if (_swappedTemplateName.empty() || !scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return 0;
  Collect(scene["objects"], 0.f, 0.f, 0.f);
  // Last first, so that replacing one never moves another's place in its list.
  for (size_t i = allObjectsForSwapping.size(); i-- > 0;) SwapObjects(allObjectsForSwapping[i]);
  return int(allObjectsForSwapping.size());
}

// Children's positions are taken as offsets from their parent's (scenes rarely turn a parent).
void ObjectSwapper::Collect(Json& list, float px, float py, float pz) {
  for (size_t i = 0; i < list.size(); ++i) {
    Json& o = list[i];
    if (!o.is_object()) continue;
    float x, y, z;
    PositionOf(o, x, y, z);
    x += px, y += py, z += pz;
    if (NameOf(o).find(_swappedTemplateName) != std::string::npos) {
      allObjectsForSwapping.push_back({&list, i, x, y, z});
      continue;  // its children go with it
    }
    if (o.contains("children") && o["children"].is_array()) Collect(o["children"], x, y, z);
  }
}

void ObjectSwapper::SwapObjects(const Found& found) {
  if (!draw) {
    draw = [](int count) {
      static std::mt19937 random{std::random_device{}()};
      return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
  }
  Json replacement = Json::object();
  replacement["prefab"] = replacementTemplate;
  replacement["name"] = replacementTemplate + "_" + names[size_t(draw(int(names.size())))] + "_" + std::to_string(draw(1000));
  replacement["transform"] = Json{{"position", Json::array({found.x, found.y, found.z})}};
  // In the list's place of the old object, so the scene reads in the same order.
  (*found.list)[found.index] = std::move(replacement);
}

}  // namespace tf
