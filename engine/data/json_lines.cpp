#include "engine/data/json_lines.h"

#include <algorithm>
#include <string>

namespace tf {

namespace {
// Every turn of a scanning loop moves on by at least one byte, whatever the bytes are.
class Progress {
 public:
  explicit Progress(size_t& pos) : _pos(pos), _start(pos) {}
  ~Progress() {
    if (_pos == _start) ++_pos;
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  size_t& _pos;
  size_t _start;
};
}  // namespace

JsonLines::JsonLines(std::string_view bytes) : _bytes(bytes) {
  if (_bytes.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;  // the parser skips a byte order mark too
}

JsonLines::JsonLines(std::string_view bytes, const Json& root) : JsonLines(bytes) { ReadValue(&root, 0); }

int JsonLines::LineOfKey(std::string_view bytes, size_t ordinal) {
  JsonLines scan(bytes);
  scan._keysToSkip = ordinal;
  while (scan._pos < scan._bytes.size() && scan._keyLine == 0) {
    const Progress progress(scan._pos);
    scan.ReadValue(nullptr, 0);
  }
  return scan._keyLine;
}

int JsonLines::LineOf(const Json& value) const {
  auto it = _lines.find(&value);
  return it == _lines.end() ? 0 : it->second;
}

void JsonLines::SkipSpace() {
  while (_pos < _bytes.size()) {
    const char c = _bytes[_pos];
    if (c == '\n') {
      ++_line;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
    ++_pos;
  }
}

// `value` is the node these bytes became (null: only skip them); `line` is its key's line.
void JsonLines::ReadValue(const Json* value, int line) {
  SkipSpace();
  if (value) _lines.emplace(value, line > 0 ? line : _line);
  if (At('{')) {
    ReadObject(value && value->is_object() ? value : nullptr);
  } else if (At('[')) {
    ReadArray(value && value->is_array() ? value : nullptr);
  } else if (At('"')) {
    ReadString();
  } else {
    while (_pos < _bytes.size() && std::string_view(",]} \t\r\n").find(_bytes[_pos]) == std::string_view::npos) ++_pos;
  }
}

void JsonLines::ReadObject(const Json* object) {
  ++_pos;  // '{'
  while (true) {
    SkipSpace();
    if (_pos >= _bytes.size() || At('}')) break;
    if (At(',')) {
      ++_pos;
      continue;
    }
    const Progress progress(_pos);
    const int keyLine = _line;
    if (_keysToSkip != SIZE_MAX && _keysToSkip-- == 0) _keyLine = keyLine;
    const std::string_view token = ReadString();
    SkipSpace();
    if (At(':')) ++_pos;
    const Json* member = nullptr;
    if (object) {
      // A key with escapes is decoded by the parser itself; most keys have none.
      std::string key;
      if (token.find('\\') == std::string_view::npos) {
        key = std::string(token.substr(1, token.size() >= 2 ? token.size() - 2 : 0));
      } else if (const Json decoded = Json::parse(token, nullptr, false); decoded.is_string()) {
        key = decoded.get<std::string>();
      }
      auto it = object->find(key);
      if (it != object->end()) member = &*it;
    }
    ReadValue(member, keyLine);
  }
  ++_pos;  // '}'
}

void JsonLines::ReadArray(const Json* array) {
  ++_pos;  // '['
  size_t index = 0;
  while (true) {
    SkipSpace();
    if (_pos >= _bytes.size() || At(']')) break;
    if (At(',')) {
      ++_pos;
      continue;
    }
    const Progress progress(_pos);
    ReadValue(array && index < array->size() ? &(*array)[index] : nullptr, 0);
    ++index;
  }
  ++_pos;  // ']'
}

// The string token at the current position, quotes included.
std::string_view JsonLines::ReadString() {
  const size_t start = _pos;
  if (!At('"')) return {};
  ++_pos;
  while (_pos < _bytes.size() && _bytes[_pos] != '"') _pos += _bytes[_pos] == '\\' ? 2 : 1;
  _pos = std::min(_pos + 1, _bytes.size());
  return _bytes.substr(start, _pos - start);
}

}  // namespace tf
