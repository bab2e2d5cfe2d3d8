#pragma once
// Switches the imitation of every imitator of the level at once (level mechanics call it). Its
// lists are taken before the first frame and not updated later.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class Imitator;
class ImitatorMovement;

class ImitatorsManager : public Component {
  TF_COMPONENT(ImitatorsManager)
 public:
  std::vector<Handle<ImitatorMovement>> imitatorMovements;
  std::vector<Handle<Imitator>> imitators;

  // The live manager, or null.
  static ImitatorsManager* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

  void StopAllImitatorsMovement();
  void StartAllImitatorsMovement();

 private:
  static SingletonSlot<ImitatorsManager> _instance;
  void SetAll(bool imitate);
};

}  // namespace tf
