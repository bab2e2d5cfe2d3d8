/*
 * Checks that analytics events survive a refusal by the collector and are delivered later. A local
 * HTTP server answers 503 at first, so the full batch stays in the service; once the reply is
 * switched to 200, a flush must deliver the events in one request and empty the store.
 */
#ifdef TILEFALL_HAS_PLATFORM
#include "game/services/http_analytics_service.h"
#include "tests/net/net_fixture.h"

namespace tf::test {
namespace {

TEST_F(RatingsWorld, AnalyticsBatchesWaitInTheStoreUntilTheCollectorTakesThem) {
  LocalServer server;
  // Atomic, and `received` guarded by a mutex, because the server's handler runs on another thread
  // than the test.
  std::atomic<int> status{503};
  std::mutex mutex;
  std::vector<Json> received;
  server.server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    res.status = status;
    if (status == 200) {
      std::lock_guard lock(mutex);
      received.push_back(Json::parse(req.body));
    }
  });
  server.Start();
  std::string reason;
  auto service = HttpAnalyticsService::Create(server.Address() + "/events", std::make_unique<CurlTransport>(TestLimits()), reason);
  ASSERT_TRUE(service) << reason;
  // Fills exactly one batch, which is sent without a call to Flush.
  for (size_t i = 0; i < HttpAnalyticsService::kBatchSize; ++i) {
    EXPECT_EQ(service->SendCustomEvent("level_complete", {{"level", int64_t(i)}}), kAnalyticsOk);
  }
  StepUntil([&] { return LogHas("Analytics at "); });
  EXPECT_TRUE(log->Contains("Analytics at http://127.0.0.1:" + std::to_string(server.port) +
                            "/events: HTTP 503; the events are kept and sent with the next batch"));
  EXPECT_EQ(service->Kept(), HttpAnalyticsService::kBatchSize);

  status = 200;
  service->Flush();
  StepUntil([&] { return service->Kept() == 0; });
  EXPECT_EQ(service->Kept(), 0u);
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].size(), HttpAnalyticsService::kBatchSize);
  EXPECT_EQ(received[0][3]["name"], "level_complete");
  EXPECT_EQ(received[0][3]["parameters"]["level"], 3);
}

}  // namespace
}  // namespace tf::test
#endif
