#include "engine/core/content_path.h"

#include <cstdlib>

namespace tf {

namespace {
std::string& Root() {
  static std::string root = [] {
    const char* env = std::getenv("TILEFALL_CONTENT");
    return std::string(env && *env ? env : "content");
  }();
  return root;
}
}  // namespace

const std::string& ContentRoot() { return Root(); }

void SetContentRoot(std::string root) { Root() = std::move(root); }

std::optional<std::string> ResolveContentPath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  // Walk the parts; ".." may never climb above the content folder.
  int depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t slash = relative.find('/', start);
    const std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (depth <= 0) return std::nullopt;
  std::string out = ContentRoot();
  if (!out.empty() && out.back() != '/') out += '/';
  out.append(relative);
  return out;
}

}  // namespace tf
