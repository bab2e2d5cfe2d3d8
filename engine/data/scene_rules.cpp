/*
 * Keeps scene rules in a function-local static, built on first use, so registering during static
 * initialisation works.
 */
#include "engine/data/scene_rules.h"

namespace tf {

namespace {
std::vector<SceneRule>& RuleTable() {
  static std::vector<SceneRule> rules;
  return rules;
}
}  // namespace

void SceneRules::Register(SceneRule rule) { RuleTable().push_back(std::move(rule)); }

const std::vector<SceneRule>& SceneRules::All() { return RuleTable(); }

}  // namespace tf
