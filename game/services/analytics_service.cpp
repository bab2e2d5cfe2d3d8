/*
 * Records events in a bounded queue, owns the process's current service and converts parameter
 * values to and from JSON. Current and SetCurrent share one slot, which is created holding a
 * recording service on first use.
 */
#include "game/services/analytics_service.h"

#include <cstdint>

namespace tf {

int32_t RecordingAnalyticsService::SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  if (_result != kAnalyticsOk) return _result;
  // Event 1025 pushes out the first, leaving 1024 stored and a dropped count of 1.
  if (_events.size() == kCapacity) {
    _events.pop_front();
    ++_dropped;
  }
  _events.push_back({std::string(name), parameters});
  return kAnalyticsOk;
}

void RecordingAnalyticsService::Clear() {
  _events.clear();
  _dropped = 0;
}

namespace {
std::unique_ptr<IAnalyticsEventService>& Slot() {
  // Never destroyed, like the store: nothing may send into a service gone at exit.
  static auto* slot = new std::unique_ptr<IAnalyticsEventService>(std::make_unique<RecordingAnalyticsService>());
  return *slot;
}
}  // namespace

IAnalyticsEventService& AnalyticsService::Current() { return *Slot(); }

std::unique_ptr<IAnalyticsEventService> AnalyticsService::SetCurrent(std::unique_ptr<IAnalyticsEventService> service) {
  // Replacing null before the swap keeps the slot filled, which Current relies on when it
  // dereferences it.
  if (!service) service = std::make_unique<RecordingAnalyticsService>();
  Slot().swap(service);
  return service;
}

void FieldTraits<AnalyticsValue>::Read(AnalyticsValue& v, const Json& j, FieldContext& ctx) {
  if (j.is_boolean()) {
    v = j.get<bool>();
  } else if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    // 9223372036854775808, one past INT64_MAX, ends here. This test must precede the integer
    // branch, because is_number_integer is true for unsigned numbers too.
    ctx.Fail("whole number too large");
  } else if (j.is_number_integer()) {
    v = j.get<int64_t>();
  } else if (j.is_number_float()) {
    v = j.get<double>();
  } else if (j.is_string()) {
    v = j.get<std::string>();
  } else {
    ctx.Fail("expected true, false, a number or a string");
  }
}

Json FieldTraits<AnalyticsValue>::Write(const AnalyticsValue& v, const StateContext&) {
  return std::visit([](const auto& value) { return Json(value); }, v);
}

}  // namespace tf
