#include "engine/data/content_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/content_path.h"

namespace tf {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& whyNot) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    whyNot = fs::exists(path, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    whyNot = "cannot read the file size";
    return std::nullopt;
  }
  if (size > kMaxContentFileBytes) {
    whyNot = "file is larger than 16 MiB (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    whyNot = "cannot read the file";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> DiskContent::Read(const std::string& path, std::string& whyNot) {
  std::string reason;
  const auto resolved = ResolveContentPath(path, &reason);
  if (!resolved) {
    whyNot = "path '" + path + "' is " + reason;
    return std::nullopt;
  }
  return ReadFileBytes(*resolved, whyNot);
}

namespace {
bool IsAncestorOrSame(const fs::path& folder, const fs::path& path) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// Walks one folder without letting the walk itself follow links: a linked sub-folder is entered
// only when it really lies inside the content folder, and only once (a link back up would loop).
// Everything else is listed under its own content path, so that a reader of that path says what
// is wrong with it (a link out, a link to itself, a dangling link).
void ListInto(const std::string& folder, std::set<std::string>& entered, std::vector<std::string>& out) {
  const auto resolved = ResolveContentPath(folder);
  std::error_code ec;
  if (!resolved || !fs::is_directory(*resolved, ec)) return;
  const fs::path real = fs::canonical(*resolved, ec);
  if (ec || !entered.insert(real.string()).second) return;
  std::vector<std::string> names;
  for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const auto inside = ResolveContentPath(path);
    if (inside && fs::is_directory(*inside, ec)) {
      // A link up to a folder that holds this one would only list it again.
      const fs::path target = fs::canonical(*inside, ec);
      if (!ec && !IsAncestorOrSame(target, real)) ListInto(path, entered, out);
    } else {
      out.push_back(path);  // a file, or a link that leads out (its reader says where)
    }
  }
}
}  // namespace

std::vector<std::string> DiskContent::ListFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::set<std::string> entered;
  ListInto(folder, entered, out);
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> MemoryContent::Read(const std::string& path, std::string& whyNot) {
  if (!IsContentPath(path)) {
    whyNot = "path '" + path + "' is not inside the content folder";
    return std::nullopt;
  }
  auto it = _files.find(path);
  if (it == _files.end()) {
    whyNot = "no such file";
    return std::nullopt;
  }
  return it->second;
}

ContentSource& DiskContentSource() {
  static DiskContent source;
  return source;
}

namespace {
int LineAt(std::string_view bytes, size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Finds the first place where arrays and objects nest deeper than allowed (outside strings), so
// that nothing recursive ever sees such a document. Returns the byte offset, or npos.
size_t TooDeepAt(std::string_view bytes) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}
}  // namespace

std::optional<Json> ParseContentJson(std::string_view bytes, const std::string& file, ContentErrors& errors) {
  if (bytes.size() > kMaxContentFileBytes) {
    errors.Add(file, "-", "-", "file is larger than 16 MiB (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
  }
  if (const size_t at = TooDeepAt(bytes); at != std::string_view::npos) {
    errors.Add(file, "-", "-", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", LineAt(bytes, at));
    return std::nullopt;
  }
  // One set of keys per open object, to catch a key written twice.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  auto onEvent = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!keys.empty()) keys.pop_back();
    } else if (event == Json::parse_event_t::key && !keys.empty() && duplicate.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!keys.back().insert(key).second) duplicate = key;
    }
    return true;
  };
  try {
    Json doc = Json::parse(bytes.begin(), bytes.end(), onEvent);
    if (!duplicate.empty()) {
      errors.Add(file, "-", "-", "key '" + duplicate + "' is written twice in one object");
      return std::nullopt;
    }
    return doc;
  } catch (const Json::parse_error& e) {
    // The parser's message starts with its own error tag; keep the useful part.
    std::string what = e.what();
    const size_t cut = what.find("syntax error");
    if (cut != std::string::npos) what = what.substr(cut);
    errors.Add(file, "-", "-", "not valid JSON: " + what, e.byte > 0 ? LineAt(bytes, e.byte - 1) : 1);
  } catch (const std::exception& e) {
    errors.Add(file, "-", "-", std::string("not valid JSON: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace tf
