/*
 * Splits an address into scheme, host and the remainder, tells whether a host is this machine, and
 * percent-escapes path segments. ParseUrl returns early on malformed text with valid still false,
 * perhaps with some parts filled in, so callers must check valid before using them.
 */
#include "engine/net/url.h"

#include <cctype>

namespace tf {

Url ParseUrl(std::string_view text) {
  Url url;
  size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return url;
  for (char c : text.substr(0, colon)) url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view after = text.substr(colon + 3);
  size_t end = after.find_first_of("?#");
  if (end != std::string_view::npos) after = after.substr(0, end);
  if (after.find('@') != std::string_view::npos) return url;  // no credentials in addresses
  std::string_view authority = after.substr(0, after.find('/'));
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return url;
    url.host = std::string(authority.substr(1, close - 1));
    // The authority starts where `after` does, so the bracket's index fits both: "[::1]:80/a"
    // leaves ":80/a".
    url.rest = std::string(after.substr(close + 1));
  } else {
    size_t port = authority.find(':');
    url.host = std::string(authority.substr(0, port));
    url.rest = std::string(after.substr(url.host.size()));
  }
  for (char& c : url.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  url.valid = !url.host.empty() && (url.scheme == "http" || url.scheme == "https");
  return url;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  if (host.substr(0, 4) != "127.") return false;
  // Digits and dots only, so a name like 127.example.com is not taken for loopback.
  for (char c : host) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  }
  return true;
}

std::string EscapeUrlSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : segment) {
    // Unsigned, so that bytes above 127 index kHex correctly; '/' (0x2F) becomes "%2F".
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace tf
