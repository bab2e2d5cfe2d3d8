/*
 * Queues events in the store and posts them to a collector as one JSON array. SendCustomEvent adds
 * to the stored list and calls Flush once enough have gathered; Create also calls it for events
 * left by an earlier run. The list lives in the store, not in the object, so each step reads it
 * afresh and writes it back. The shared _sending flag allows one batch on its way at a time.
 */
#include "game/services/http_analytics_service.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/url.h"
#include "engine/store/store.h"

namespace tf {

namespace {
Json KeptAnalytics() {
  // Parsing runs without exceptions: unreadable text gives a value that is not an array, and the
  // outbox then counts as empty.
  Json kept = Json::parse(Store::Current().GetString(HttpAnalyticsService::kStoreKey, "[]"), nullptr, false);
  return kept.is_array() ? kept : Json::array();
}
void KeepAnalytics(const Json& kept) {
  if (kept.empty()) {
    Store::Current().DeleteKey(HttpAnalyticsService::kStoreKey);
  } else {
    Store::Current().SetString(HttpAnalyticsService::kStoreKey, kept.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}
}  // namespace

std::unique_ptr<HttpAnalyticsService> HttpAnalyticsService::Create(const std::string& address,
                                                                   std::unique_ptr<HttpTransport> transport,
                                                                   std::string& reason) {
  Url url = ParseUrl(address);
  // Plain http passes only for a loopback host, so events do not cross a network unencrypted.
  if (!url.valid || (url.scheme == "http" && !IsLoopbackHost(url.host))) {
    reason = "the analytics address must be https:// (or http:// to this machine) without a user name";
    return nullptr;
  }
  if (!transport) {
    reason = "this build has no HTTP transport";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it.
  auto service = std::unique_ptr<HttpAnalyticsService>(new HttpAnalyticsService(address, std::move(transport)));
  service->Flush();  // what an earlier run left
  return service;
}

size_t HttpAnalyticsService::Kept() const { return KeptAnalytics().size(); }

int32_t HttpAnalyticsService::SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  if (name.empty()) return kAnalyticsInvalidData;
  Json event{{"time", static_cast<int64_t>(std::time(nullptr))}, {"name", std::string(name)}, {"parameters", Json::object()}};
  for (const auto& [key, value] : parameters) event["parameters"][key] = std::visit([](const auto& v) { return Json(v); }, value);
  Json kept = KeptAnalytics();
  kept.push_back(std::move(event));
  while (kept.size() > kMaxKept) kept.erase(kept.begin());
  KeepAnalytics(kept);
  // From 20 on, each new event tries again: if a batch of 20 failed, the next event sends all 21.
  if (kept.size() >= kBatchSize) Flush();
  return kAnalyticsOk;
}

void HttpAnalyticsService::Flush() {
  if (*_sending) return;
  Json batch = KeptAnalytics();
  if (batch.empty()) return;
  *_sending = true;
  const size_t count = batch.size();
  HttpRequest request{"POST", _address, batch.dump(-1, ' ', false, Json::error_handler_t::replace),
                      {{"Content-Type", "application/json"}}};
  // The callback captures the shared flag and a copy of the address instead of this, so a reply
  // can still be handled after the service is gone.
  _transport->Send(std::move(request), [sending = _sending, count, address = _address](HttpResponse response) {
    // The reply is passed to the main thread's queue, so the flag and the store are not touched
    // from the transport's callback.
    MainThreadQueue::Post([sending, count, address, response = std::move(response)] {
      *sending = false;
      if (response.status >= 200 && response.status <= 299) {
        Json kept = KeptAnalytics();
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(std::min(count, kept.size())));
        KeepAnalytics(kept);
        return;
      }
      Url url = ParseUrl(address);
      // A status of 0 logs the transport's error text in place of an HTTP code.
      Log::ErrorF("Analytics at {}://{}{}: {}; the events are kept and sent with the next batch", url.scheme, url.host,
                  url.rest, response.status ? "HTTP " + std::to_string(response.status) : response.error);
    });
  });
}

}  // namespace tf
