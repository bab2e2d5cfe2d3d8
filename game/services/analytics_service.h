#pragma once
// The analytics event service: custom events made of a name and a map of parameters. One
// service per process, reached through AnalyticsService::Current(); until a networked service is
// set, a recording one keeps the events in memory (nothing leaves the device).
//
//   AnalyticsParameters params{{"level", int64_t{3}}};
//   if (AnalyticsService::Current().SendCustomEvent("level_complete", params) == kAnalyticsOk) ...
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/type_registry.h"

namespace tf {

// A parameter value: in content a JSON boolean, whole number, number or string.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// Result codes of SendCustomEvent: 0 is accepted, anything else a refusal.
enum AnalyticsResult : int32_t {
  kAnalyticsOk = 0,
  kAnalyticsNotInitialized = 1,
  kAnalyticsDisabled = 2,
  kAnalyticsTooManyItems = 3,
  kAnalyticsSizeLimitReached = 4,
  kAnalyticsTooManyRequests = 5,
  kAnalyticsInvalidData = 6,
  kAnalyticsUnsupportedPlatform = 7,
};

class IAnalyticsEventService {
 public:
  virtual ~IAnalyticsEventService() = default;
  virtual int32_t SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

// Keeps what it was sent (the latest kCapacity events) and answers with a chosen result.
class RecordingAnalyticsService final : public IAnalyticsEventService {
 public:
  static constexpr size_t kCapacity = 1024;
  struct Event {
    std::string name;
    AnalyticsParameters parameters;
  };

  int32_t SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;

  // Every later event is answered with this code; refused events are not recorded.
  void SetResult(int32_t result) { _result = result; }
  // Accepted events, oldest first.
  const std::deque<Event>& Events() const { return _events; }
  // Accepted events that no longer fit and were dropped, oldest first.
  size_t Dropped() const { return _dropped; }
  void Clear();

 private:
  std::deque<Event> _events;
  size_t _dropped = 0;
  int32_t _result = kAnalyticsOk;
};

class AnalyticsService {
 public:
  // A fresh RecordingAnalyticsService until something sets another.
  static IAnalyticsEventService& Current();
  // Makes `service` current (null: a fresh RecordingAnalyticsService) and hands back the
  // previous one.
  static std::unique_ptr<IAnalyticsEventService> SetCurrent(std::unique_ptr<IAnalyticsEventService> service);
};

template <>
struct FieldTraits<AnalyticsValue> {
  static constexpr FieldKind kind = FieldKind::String;
  static void Read(AnalyticsValue& v, const Json& j, FieldContext& ctx);
  static Json Write(const AnalyticsValue& v, const StateContext&);
};

}  // namespace tf
