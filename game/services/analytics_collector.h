#pragma once
// The run-wide record of the device's language and platform names, for readers in the level
// data. The first one lives for the whole run; a copy in a later scene destroys its own object.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class AnalyticsCollector : public Component {
  TF_COMPONENT(AnalyticsCollector)
 public:
  std::string systemLanguage;
  std::string systemPlatform;

  static AnalyticsCollector* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

 private:
  static SingletonSlot<AnalyticsCollector> _instance;
};

}  // namespace tf
