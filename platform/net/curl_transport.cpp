/*
 * Runs each HTTP request as a blocking libcurl transfer on a worker thread and hands the outcome
 * to the caller's callback there. Send queues the work, Perform sets up a fresh curl handle and
 * turns the result into an HttpResponse, and two C callbacks collect the body and watch for
 * shutdown. The stop flag is shared between the destructor, the queued jobs and the running
 * transfer.
 */
#include "platform/net/curl_transport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

#include "engine/net/url.h"

namespace tf {

namespace {
struct Transfer {
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  std::atomic<bool>* stopping = nullptr;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // An answer of exactly maxBody bytes still fits; the check comes before the append, so the body
  // never grows past the limit.
  if (transfer.body.size() + bytes > transfer.maxBody) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// libcurl calls this regularly during a transfer, and a non-zero result aborts it.
int CheckStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void GlobalInit() {
  // curl_global_init must run before other curl calls, and once for the process however many
  // transports are made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

CurlTransport::CurlTransport(const HttpLimits& limits) : _limits(limits) {
  GlobalInit();
  _worker = std::make_unique<ThreadWorker>();
}

CurlTransport::~CurlTransport() {
  // The flag must be set before the worker is reset, or the destructor would wait for the running
  // transfer to finish or time out.
  _stopping->store(true);
  _worker.reset();
}

void CurlTransport::Install() {
  SetHttpTransportFactory([](const HttpLimits& limits) { return std::make_unique<CurlTransport>(limits); });
}

void CurlTransport::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
  _worker->Post([this, request = std::move(request), done = std::move(done)] {
    // A job that starts after shutdown began still calls done, with status 0 and an error, but
    // never reaches the network.
    if (_stopping->load()) return done(HttpResponse{0, {}, "the game is shutting down"});
    done(Perform(request));
  });
}

HttpResponse CurlTransport::Perform(const HttpRequest& request) {
  HttpResponse response;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.error = "libcurl could not start a request";
    return response;
  }
  Transfer transfer;
  transfer.maxBody = _limits.maxBodyBytes;
  transfer.stopping = _stopping.get();
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method != "GET") {
    // libcurl keeps this pointer without copying, so the request must outlive curl_easy_perform.
    // The explicit size lets a body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // The list has to live until the transfer is over; the owner frees it on return.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(c, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, _limits.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, _limits.totalTimeoutMs);
  // Certificates are checked everywhere except on this machine, where test servers sign their own.
  const bool loopback = IsLoopbackHost(ParseUrl(request.url).host);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, loopback ? 0L : 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, loopback ? 0L : 2L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Progress reports are off by default, and without this line CheckStopping would never be
  // called.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckStopping);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  CURLcode code = curl_easy_perform(c);
  // Tested before the curl code, because refusing the data also makes curl fail, with a write
  // error that would hide the real reason.
  if (transfer.tooLarge) {
    response.error = fmt::format("the answer is larger than {} bytes", _limits.maxBodyBytes);
  } else if (code != CURLE_OK) {
    response.error = fmt::format("{} (curl error {})", curl_easy_strerror(code), static_cast<int>(code));
  } else {
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A status such as 404 is no error here: the response carries it with its body and an empty
    // error text.
    response.status = static_cast<int>(status);
    response.body = std::move(transfer.body);
  }
  return response;
}

}  // namespace tf
