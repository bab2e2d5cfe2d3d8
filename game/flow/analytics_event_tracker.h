#pragma once
// One analytics event configured in the level data, sent through the analytics event service
// when asked (the completed-level registry fires its tracker on every completed level).
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/services/analytics_service.h"

namespace tf {

class AnalyticsEventTracker : public Component {
  TF_COMPONENT(AnalyticsEventTracker)
 public:
  // Level data. An empty name sends nothing.
  std::string eventName;
  AnalyticsParameters parameters;

  // Sends the event; true when the service accepted it.
  bool TriggerEvent();
};

}  // namespace tf
