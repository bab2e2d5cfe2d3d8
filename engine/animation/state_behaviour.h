#pragma once
// Behaviours that animation content attaches to states by name. Each animator gets its own
// instance per state; the hooks run when the state is entered, on every update while it plays,
// and when it is left.
//
//   class WalkStateBehaviour : public AnimationStateBehaviour { ... };
//   TF_REGISTER_STATE_BEHAVIOUR(WalkStateBehaviour);   // in its .cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tf {

class Animator;
struct AnimatorStateInfo;

class AnimationStateBehaviour {
 public:
  virtual ~AnimationStateBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<AnimationStateBehaviour>()>;

// Behaviour factories by name. Registration happens from static initialisers, so lookups
// made from main() on see every behaviour linked into the program.
class StateBehaviourRegistry {
 public:
  // A second registration under the same name replaces the first.
  static void Register(std::string name, StateBehaviourFactory factory);
  static bool Has(std::string_view name);
  // Null when no behaviour has that name.
  static std::unique_ptr<AnimationStateBehaviour> Create(std::string_view name);
};

template <class T>
struct StateBehaviourRegistrar {
  explicit StateBehaviourRegistrar(const char* name) {
    StateBehaviourRegistry::Register(name, [] { return std::make_unique<T>(); });
  }
};

}  // namespace tf

#define TF_REGISTER_STATE_BEHAVIOUR(T) \
  static const ::tf::StateBehaviourRegistrar<T> tfStateBehaviourRegistrar_##T { #T }
