/*
 * Hands web addresses to the installed opener, which lives in a function-local static so that it
 * is constructed on first use.
 */
#include "engine/core/url_opener.h"

#include "engine/core/log.h"

namespace tf {

namespace {
UrlOpener::Opener& Current() {
  static UrlOpener::Opener opener;
  return opener;
}
}  // namespace

void UrlOpener::Set(Opener opener) { Current() = std::move(opener); }

bool UrlOpener::Open(const std::string& url) {
  if (!Current()) {
    Log::Info("No web browser here; the page is " + url);
    return false;
  }
  return Current()(url);
}

}  // namespace tf
