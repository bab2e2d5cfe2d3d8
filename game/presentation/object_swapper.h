#pragma once
// An edit-time tool on scene files: every top-level object (and child) of a scene whose name
// contains the name of one prefab is replaced by an instance of another prefab at the same
// world position, without rotation, named "<replacement>_<pool name>_<0..999>"
// (Fence_Carrot_417). `tilefall swap SCENE TEMPLATE REPLACEMENT` runs it and writes the scene
// back only when every replacement was made.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

class ObjectSwapper {
 public:
  using Json = nlohmann::ordered_json;

  // Names as the prefabs' files give them ("name"), else the prefab names themselves.
  std::string swappedObjectTemplate;
  std::string replacementTemplate;
  std::vector<std::string> names;
  // Draws a whole number in [0, count); the tool's own chance unless a test sets it.
  std::function<int(int count)> draw;

  // Swaps in the scene's "objects"; the number of objects swapped.
  int SwapButton(Json& scene);

 private:
  std::string _swappedTemplateName;
  struct Found {
    Json* list;
    size_t index;
    float x, y, z;  // world position
  };
  std::vector<Found> allObjectsForSwapping;

  void Collect(Json& list, float px, float py, float pz);
  void SwapObjects(const Found& objectToSwap);
};

}  // namespace tf
