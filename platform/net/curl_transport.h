#pragma once
// HTTP over libcurl, one request after another on a worker thread. Certificates are checked for
// every host but this machine's; redirects are not followed; connect and total timeouts and a
// cap on the answer's size hold for every request. Destroying the transport cuts the request
// under way short (it answers with an error) and answers the waiting ones the same way.
#include <atomic>
#include <memory>

#include "engine/core/worker.h"
#include "engine/net/http_transport.h"

namespace tf {

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(const HttpLimits& limits = {});
  ~CurlTransport() override;
  void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;

  // Makes this the transport of MakeHttpTransport().
  static void Install();

 private:
  HttpResponse Perform(const HttpRequest& request);

  HttpLimits _limits;
  std::shared_ptr<std::atomic<bool>> _stopping = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<BackgroundWorker> _worker;  // last: joined before the rest goes
};

}  // namespace tf
