#pragma once
// A text file of the content ("dialog/Elder.csv"), read whole when the field that names it is
// read. The path is a content path and goes through the content reader like every other file;
// the text must be UTF-8, so that a file saved in another character set is reported by name
// instead of being shown as garbage.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/content_source.h"
#include "engine/data/type_registry.h"

namespace tf {

class TextAsset {
 public:
  TextAsset(std::string path, std::string text) : _path(std::move(path)), _text(std::move(text)) {}

  // The file's text, or nullopt with the reason (naming the file) in whyNot: a path outside the
  // content folder, a missing or oversized file, or bytes that are not UTF-8.
  static std::shared_ptr<TextAsset> Read(const std::string& path, ContentSource& source, std::string& whyNot);

  const std::string& Path() const { return _path; }  // the content path, "dialog/Elder.csv"
  const std::string& Text() const { return _text; }

 private:
  std::string _path;
  std::string _text;
};

// Where the bytes stop being UTF-8 (overlong forms, surrogates and values past U+10FFFF
// included), or npos when all of them are.
size_t FindInvalidUtf8(std::string_view bytes);
// "not valid UTF-8 at line 3, byte 41 of the line" for the offset FindInvalidUtf8 gave.
std::string DescribeInvalidUtf8(std::string_view bytes, size_t at);

// In content a text asset is its content path; a file that cannot be read fails the field.
template <>
struct FieldTraits<std::shared_ptr<TextAsset>> {
  static constexpr FieldKind kind = FieldKind::String;
  static void Read(std::shared_ptr<TextAsset>& v, const Json& j, FieldContext& ctx);
  static Json Write(const std::shared_ptr<TextAsset>& v, const StateContext&) {
    return v ? Json(v->Path()) : Json(nullptr);
  }
};

}  // namespace tf
