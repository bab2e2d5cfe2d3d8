/*
 * Keeps one process-wide map from behaviour name to factory, filled by registrars and consulted by
 * Has and Create.
 */
#include "engine/animation/state_behaviour.h"

#include <map>

namespace tf {

namespace {
std::map<std::string, StateBehaviourFactory, std::less<>>& Factories() {
  // Built on first use, so a static initialiser in another source file can register before main().
  static std::map<std::string, StateBehaviourFactory, std::less<>> factories;
  return factories;
}
}  // namespace

void StateBehaviourRegistry::Register(std::string name, StateBehaviourFactory factory) {
  Factories()[std::move(name)] = std::move(factory);
}

bool StateBehaviourRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::unique_ptr<AnimationStateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
  auto it = Factories().find(name);
  if (it == Factories().end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace tf
