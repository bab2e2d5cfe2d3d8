/*
 * Claims the one run-wide slot, keeps its object across scene loads and then reads the device's
 * language and platform names.
 */
#include "game/services/analytics_collector.h"

#include "engine/core/system_info.h"

namespace tf {

SingletonSlot<AnalyticsCollector> AnalyticsCollector::_instance;

TF_REGISTER_COMPONENT(AnalyticsCollector) {
  type.Field("systemLanguage", &AnalyticsCollector::systemLanguage)
      .Field("systemPlatform", &AnalyticsCollector::systemPlatform);
}

void AnalyticsCollector::Awake() {
  if (!_instance.ClaimOrStandDown(*this)) return;
  GetObject().SetSurvivesSceneLoad(true);
}

void AnalyticsCollector::Start() {
  // A copy that does not hold the slot leaves its names empty.
  if (!_instance.Holds(*this)) return;
  systemLanguage = SystemInfo::SystemLanguage();
  systemPlatform = SystemInfo::PlatformName();
}

}  // namespace tf
