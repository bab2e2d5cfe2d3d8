#pragma once
// The realtime database on a server, over its REST protocol: GET "<path>.json" reads, PUT
// "<path>.json" sets, PATCH "/.json" with {path: value} is the multi-path update, "?auth=<token>"
// when a token is set. Requests go through an HttpTransport, which answers off the main thread;
// results come back through MainThreadQueue. A failure is logged at the error level naming the
// address (never the token) and the HTTP status or the transport's error.
#include <memory>
#include <string>

#include "engine/net/http_transport.h"
#include "engine/store/realtime_database.h"

namespace tf {

class RestDatabase final : public RealtimeDatabase {
 public:
  // Deeper answers are refused rather than decoded.
  static constexpr int kMaxDepth = 64;

  // Null, with the reason, for an address that is not http(s), names credentials, or uses plain
  // http to a host other than this machine (the token would travel in the clear).
  static std::unique_ptr<RestDatabase> Create(const std::string& address, std::string token,
                                              std::unique_ptr<HttpTransport> transport, std::string& reason);

  DbTaskPtr CheckDependencies() override;
  DbTaskPtr UpdateChildren(const DbUpdate& update) override;
  DbTaskPtr SetValue(const std::string& path, const DbJson& value) override;
  DbTaskPtr GetValue(const std::string& path) override;
  std::string Describe() const override { return _address; }

  // The value in a server's answer to a read; an empty string, or why it cannot be used.
  static std::string DecodeAnswer(const HttpResponse& response, DbJson& value);

 private:
  RestDatabase(std::string address, std::string token, std::unique_ptr<HttpTransport> transport)
      : _address(std::move(address)), _token(std::move(token)), _transport(std::move(transport)) {}
  std::string UrlFor(const std::string& path) const;
  DbTaskPtr Send(const char* method, const std::string& path, std::string body, bool read);

  std::string _address;  // without a trailing slash
  std::string _token;
  std::unique_ptr<HttpTransport> _transport;
};

}  // namespace tf
