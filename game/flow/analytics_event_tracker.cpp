/*
 * Sends the configured event through the current analytics service and reduces its result code to
 * a bool; an empty name returns false before the service is asked.
 */
#include "game/flow/analytics_event_tracker.h"

namespace tf {

TF_REGISTER_COMPONENT(AnalyticsEventTracker) {
  type.Field("eventName", &AnalyticsEventTracker::eventName)
      .Field("parameters", &AnalyticsEventTracker::parameters)
      .Op("TriggerEvent", &AnalyticsEventTracker::TriggerEvent);
}

bool AnalyticsEventTracker::TriggerEvent() {
  if (eventName.empty()) return false;
  return AnalyticsService::Current().SendCustomEvent(eventName, parameters) == kAnalyticsOk;
}

}  // namespace tf
