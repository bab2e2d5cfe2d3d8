#pragma once
// Analytics posted to a collector address in batches: each accepted event is kept in the store
// (key "analyticsOutbox", at most kMaxKept, the oldest dropped first) and the kept events are
// POSTed as one JSON array once kBatchSize have gathered, and at start. A batch leaves the outbox
// only when the server answers 2xx; a failure is logged with the address and the status and the
// events wait for the next batch.
#include <memory>
#include <string>

#include "engine/net/http_transport.h"
#include "game/services/analytics_service.h"

namespace tf {

class HttpAnalyticsService final : public IAnalyticsEventService {
 public:
  static constexpr const char* kStoreKey = "analyticsOutbox";
  static constexpr size_t kBatchSize = 20;
  static constexpr size_t kMaxKept = 1000;

  // Null with the reason for an address that is not https (or http to this machine).
  static std::unique_ptr<HttpAnalyticsService> Create(const std::string& address, std::unique_ptr<HttpTransport> transport,
                                                      std::string& reason);

  int32_t SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  // Posts whatever is kept, unless a batch is on its way.
  void Flush();
  size_t Kept() const;

 private:
  HttpAnalyticsService(std::string address, std::unique_ptr<HttpTransport> transport)
      : _address(std::move(address)), _transport(std::move(transport)) {}

  std::string _address;
  std::unique_ptr<HttpTransport> _transport;
  std::shared_ptr<bool> _sending = std::make_shared<bool>(false);
};

}  // namespace tf
