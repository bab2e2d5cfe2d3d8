// The disk reader and the checker, over a small content folder made from the input, symbolic
// links included: every link is followed only while it stays inside, and the check never fails
// to finish or reads outside. The input is a list of entries:
//   "=== PATH\n" followed by the file's bytes up to the next entry, or
//   "@@@ PATH -> TARGET\n" for a link.
// PATH is kept to plain names inside the folder; TARGET is any text.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/data/content_check.h"
#include "engine/data/project.h"

namespace {

namespace fs = std::filesystem;

// Only names made of plain characters, no "." or ".." parts, at most four deep.
std::optional<std::string> PlainPath(std::string_view path) {
  std::string out;
  int parts = 0;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || ++parts > 4) return std::nullopt;
    for (char c : part) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return std::nullopt;
    }
    if (!out.empty()) out += '/';
    out.append(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

void MakeEntry(const fs::path& root, std::string_view header, std::string_view body) {
  std::error_code ec;
  if (header.substr(0, 4) == "=== ") {
    const auto path = PlainPath(header.substr(4));
    if (!path) return;
    fs::create_directories((root / *path).parent_path(), ec);
    std::ofstream(root / *path, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
  } else if (header.substr(0, 4) == "@@@ ") {
    const size_t arrow = header.find(" -> ");
    if (arrow == std::string_view::npos) return;
    const auto path = PlainPath(header.substr(4, arrow - 4));
    const std::string target(header.substr(arrow + 4));
    if (!path || target.empty() || target.find('\0') != std::string::npos) return;
    fs::create_directories((root / *path).parent_path(), ec);
    fs::create_symlink(target, root / *path, ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    tf::Log::ClearSinks();
    return fs::temp_directory_path() / ("tilefall-fuzz-disk-" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < text.size()) {
    const size_t eol = text.find('\n', at);
    const std::string_view header = text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
    const size_t bodyStart = eol == std::string_view::npos ? text.size() : eol + 1;
    size_t next = text.find("\n===", bodyStart);
    next = std::min(next, text.find("\n@@@", bodyStart));
    const size_t bodyEnd = next == std::string_view::npos ? text.size() : next;
    MakeEntry(root, header, text.substr(bodyStart, bodyEnd - bodyStart));
    at = bodyEnd == text.size() ? text.size() : bodyEnd + 1;
  }
  tf::SetContentRoot(root.string());
  tf::ContentErrors errors;
  tf::CheckContent(errors);
  tf::ApplyProject(tf::ProjectSettings::Defaults());
  fs::remove_all(root, ec);
  return 0;
}
