#pragma once
// How the game talks HTTP: one interface, so that the desktop (libcurl on a worker thread) and a
// browser build (fetch) plug in the same way. A transport never blocks the caller.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tf {

struct HttpRequest {
  std::string method;  // "GET", "PUT", "PATCH", "POST"
  std::string url;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
  int status = 0;     // 0 when no answer came
  std::string body;
  std::string error;  // the transport's words when no answer came (refused, timed out, ...)
};

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  size_t maxBodyBytes = 8 * 1024 * 1024;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Sends `request`; `done` runs once, on any thread, with the answer or the error.
  virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

// Makes the platform's transport (set by the front end at start; null when there is none).
using HttpTransportFactory = std::function<std::unique_ptr<HttpTransport>(const HttpLimits&)>;
void SetHttpTransportFactory(HttpTransportFactory factory);
std::unique_ptr<HttpTransport> MakeHttpTransport(const HttpLimits& limits = {});

}  // namespace tf
