/*
 * Keeps one process-wide transport factory; while none is set, making a transport yields null.
 */
#include "engine/net/http_transport.h"

namespace tf {

namespace {
HttpTransportFactory& TransportFactory() {
  // Never deleted, so it outlives static destruction.
  static auto* factory = new HttpTransportFactory();
  return *factory;
}
}  // namespace

void SetHttpTransportFactory(HttpTransportFactory factory) { TransportFactory() = std::move(factory); }

std::unique_ptr<HttpTransport> MakeHttpTransport(const HttpLimits& limits) {
  return TransportFactory() ? TransportFactory()(limits) : nullptr;
}

}  // namespace tf
