#include "engine/core/content_path.h"

#include <cstdlib>
#include <filesystem>

namespace tf {

namespace fs = std::filesystem;

namespace {
std::string& Root() {
  static std::string root = [] {
    const char* env = std::getenv("TILEFALL_CONTENT");
    return std::string(env && *env ? env : "content");
  }();
  return root;
}

// The written path's own rules, before the disk is asked anything.
bool LexicallyInside(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos) {
    return false;
  }
  // Walk the parts; ".." may never climb above the content folder.
  int depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t slash = relative.find('/', start);
    const std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return depth > 0;
}

// True for the folder itself and anything below it.
bool IsWithin(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Follows every link on the way; false with the reason when the file really lies elsewhere.
bool ReallyInside(const std::string& joined, std::string* whyNot) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(ContentRoot(), ec), ec);
  if (ec) {
    if (whyNot) *whyNot = "in a content folder that cannot be resolved (" + ec.message() + ")";
    return false;
  }
  const fs::path real = fs::weakly_canonical(fs::absolute(joined, ec), ec);
  if (ec) {
    if (whyNot) *whyNot = "a path that cannot be resolved (" + ec.message() + ")";
    return false;
  }
  if (IsWithin(real, root)) return true;
  if (whyNot) *whyNot = "a link that leads outside the content folder (to '" + real.string() + "')";
  return false;
}
}  // namespace

const std::string& ContentRoot() { return Root(); }

bool IsContentPath(std::string_view relative) { return LexicallyInside(relative); }

void SetContentRoot(std::string root) { Root() = std::move(root); }

std::optional<std::string> ResolveContentPath(std::string_view relative, std::string* whyNot) {
  if (!LexicallyInside(relative)) {
    if (whyNot) *whyNot = "not a path inside the content folder";
    return std::nullopt;
  }
  std::string out = ContentRoot();
  if (!out.empty() && out.back() != '/') out += '/';
  out.append(relative);
  if (!ReallyInside(out, whyNot)) return std::nullopt;
  return out;
}

}  // namespace tf
