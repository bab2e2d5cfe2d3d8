#pragma once
// The parts of an address the services check, and escaping of path segments.
#include <string>
#include <string_view>

namespace tf {

struct Url {
  std::string scheme;  // lower case
  std::string host;    // without brackets for IPv6
  std::string rest;    // ":port/path..." as given, without query or fragment
  bool valid = false;
};

Url ParseUrl(std::string_view text);
// 127.0.0.0/8, ::1 and localhost.
bool IsLoopbackHost(std::string_view host);
// Percent-escapes everything but unreserved characters.
std::string EscapeUrlSegment(std::string_view segment);

}  // namespace tf
