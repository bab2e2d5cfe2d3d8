#pragma once
// Who opens a web page for the game: the front end installs the system's opener; without one
// (headless runs, tests) the address is only written to the log.
#include <functional>
#include <string>

namespace tf {

class UrlOpener {
 public:
  using Opener = std::function<bool(const std::string& url)>;
  // Null puts back the one that only logs.
  static void Set(Opener opener);
  // False when it could not be handed on.
  static bool Open(const std::string& url);
};

}  // namespace tf
