#pragma once
// One custom analytics event set up in the level data, sent when a control or callback asks.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/services/analytics_service.h"

namespace tf {

class NewCustomAnalyticsEvent : public Component {
  TF_COMPONENT(NewCustomAnalyticsEvent)
 public:
  std::string Name = "MY_CUSTOM_EVENT";
  AnalyticsParameters parameters;

  // True when the analytics service took the event.
  bool Dispatch();
};

}  // namespace tf
