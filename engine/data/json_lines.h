#pragma once
// Line numbers for the values of a parsed content file, so that a message about a field can say
// where it is written. Built on demand (on the first problem found), over the bytes the document
// was parsed from: a value's line is the line of its key inside an object, else where it starts.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/data/content_source.h"

namespace tf {

class JsonLines {
 public:
  // `root` must have been parsed from `bytes` (by ParseContentJson, which keeps keys unique).
  JsonLines(std::string_view bytes, const Json& root);
  // The line of a value of the document (1-based); 0 for anything else.
  int LineOf(const Json& value) const;

  // The line of the object key that comes `ordinal` keys (from 0) into the bytes, in document
  // order; 0 when there are fewer. For documents the parser refused, such as one with a key
  // written twice.
  static int LineOfKey(std::string_view bytes, size_t ordinal);

 private:
  explicit JsonLines(std::string_view bytes);
  void ReadValue(const Json* value, int line);
  void ReadObject(const Json* object);
  void ReadArray(const Json* array);
  std::string_view ReadString();
  void SkipSpace();
  bool At(char c) const { return _pos < _bytes.size() && _bytes[_pos] == c; }

  std::string_view _bytes;
  size_t _pos = 0;
  int _line = 1;
  std::unordered_map<const Json*, int> _lines;
  size_t _keysToSkip = SIZE_MAX;  // LineOfKey: keys still to pass before the one asked for
  int _keyLine = 0;
};

}  // namespace tf
