/*
 * Exposes an event's name and parameters to level data and hands both to the current analytics
 * service on Dispatch, logging the outcome and returning whether the service reported success.
 */
#include "game/services/new_custom_analytics_event.h"

#include "engine/core/log.h"

namespace tf {

TF_REGISTER_COMPONENT(NewCustomAnalyticsEvent) {
  type.Field("Name", &NewCustomAnalyticsEvent::Name)
      .Field("parameters", &NewCustomAnalyticsEvent::parameters)
      .Op("Dispatch", &NewCustomAnalyticsEvent::Dispatch);
}

bool NewCustomAnalyticsEvent::Dispatch() {
  if (AnalyticsService::Current().SendCustomEvent(Name, parameters) == kAnalyticsOk) {
    Log::Info("sent event");
    return true;
  }
  Log::Info("couldnt send event");
  return false;
}

}  // namespace tf
