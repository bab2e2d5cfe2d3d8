#include "engine/data/content_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/content_path.h"
#include "engine/data/json_lines.h"

namespace tf {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& whyNot) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    whyNot = fs::exists(path, ec) ? "not a regular file" : kNoSuchFile;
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
  if (!resolved) {
    // The folder itself is a link that leads out: listed, so that it is reported.
    const fs::path written = fs::path(ContentRoot()) / folder;
    if (fs::symlink_status(written, ec).type() != fs::file_type::not_found) out.push_back(folder);
    return;
  }
  if (!fs::is_directory(*resolved, ec)) return;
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
    whyNot = kNoSuchFile;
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

namespace {
// Walks the bytes for the parser and remembers how far it has read, so that a rule broken in
// the middle of a document (a key written twice) can name its line.
class TrackedChar {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedChar() = default;
  TrackedChar(const char* at, const char** furthest) : _at(at), _furthest(furthest) {}
  reference operator*() const { return *_at; }
  TrackedChar& operator++() {
    *_furthest = ++_at;
    return *this;
  }
  TrackedChar operator++(int) {
    TrackedChar before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChar& o) const { return _at == o._at; }
  bool operator!=(const TrackedChar& o) const { return _at != o._at; }

 private:
  const char* _at = nullptr;
  const char** _furthest = nullptr;
};

// Builds the document as the library's own reader does, and stops at the first key written
// twice in one object. Every step is constant time or a lookup in the object being built, so the
// parse grows with the size of the file (the library's callback reader rescans a parent array
// each time an object in it ends).
class ContentDocumentBuilder {
 public:
  explicit ContentDocumentBuilder(Json& root) : _root(root) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
  bool string(Json::string_t& v) { return Value(std::move(v)); }
  bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    _open.push_back(Place(Json::object()));
    return true;
  }
  bool key(Json::string_t& k) {
    Json& object = *_open.back();
    if (object.contains(k)) {
      duplicate = k;
      return false;
    }
    _slot = &object[k];
    return true;
  }
  bool end_object() {
    _open.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    _open.push_back(Place(Json::array()));
    return true;
  }
  bool end_array() {
    _open.pop_back();
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    throw ex;
  }

  std::string duplicate;  // the key written twice, when the parse stopped there

 private:
  template <class V>
  bool Value(V&& v) {
    Place(Json(std::forward<V>(v)));
    return true;
  }
  // Puts a value where the document expects the next one; returns where it now lives. An array
  // only grows while it is the innermost open value, so the places kept for open values stay put.
  Json* Place(Json v) {
    if (_open.empty()) {
      _root = std::move(v);
      return &_root;
    }
    Json& parent = *_open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    *_slot = std::move(v);
    return _slot;
  }

  Json& _root;
  std::vector<Json*> _open;
  Json* _slot = nullptr;
};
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
  try {
    Json doc;
    ContentDocumentBuilder builder(doc);
    const char* furthest = bytes.data();
    const TrackedChar first(bytes.data(), &furthest);
    const TrackedChar last(bytes.data() + bytes.size(), &furthest);
    if (!Json::sax_parse(first, last, &builder)) {
      const size_t offset = static_cast<size_t>(furthest - bytes.data());
      errors.Add(file, "-", "-", "key '" + builder.duplicate + "' is written twice in one object",
                 LineAt(bytes, offset > 0 ? offset - 1 : 0));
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
