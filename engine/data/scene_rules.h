#pragma once
// Rules about how the objects of a scene fit together, beyond what each field can say (a part
// that a component needs on its object or among its children). Every scene and prefab is
// checked against them on its scratch build, so a scene that breaks one loads nothing and
// `tilefall check` names it. Code registers its rules from static initialisers, beside the class
// they protect.
#include <functional>
#include <string>
#include <vector>

namespace tf {

class Object;

struct SceneRuleProblem {
  std::string field;  // "Type" or "Type.field", as messages name fields
  std::string what;
};

// Looks at one object of a built scene; adds what is wrong.
using SceneRule = std::function<void(Object& object, std::vector<SceneRuleProblem>& problems)>;

class SceneRules {
 public:
  static void Register(SceneRule rule);
  static const std::vector<SceneRule>& All();
};

}  // namespace tf
