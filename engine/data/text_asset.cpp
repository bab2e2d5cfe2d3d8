/*
 * Loads text files of the content and lets them through only when they are valid UTF-8. The path
 * is checked first, then the bytes are read through the given source, then scanned; each failure
 * returns null with a message that names the path. The field reader takes the same route with the
 * disk source and hands the message to its context.
 */
#include "engine/data/text_asset.h"

#include <algorithm>

#include "engine/core/content_path.h"

namespace tf {

std::shared_ptr<TextAsset> TextAsset::Read(const std::string& path, ContentSource& source, std::string& whyNot) {
  if (!ResolveContentPath(path)) {
    whyNot = "'" + path + "' is not a path inside the content folder";
    return nullptr;
  }
  std::string reason;
  auto bytes = source.Read(path, reason);
  if (!bytes) {
    whyNot = "'" + path + "': " + reason;
    return nullptr;
  }
  if (const size_t bad = FindInvalidUtf8(*bytes); bad != std::string::npos) {
    whyNot = "'" + path + "' is " + DescribeInvalidUtf8(*bytes, bad);
    return nullptr;
  }
  return std::make_shared<TextAsset>(path, std::move(*bytes));
}

// Decodes one sequence at a time and returns the offset of its first byte, even when a later byte
// is the wrong one.
size_t FindInvalidUtf8(std::string_view bytes) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    // least is the smallest code point that needs this length, which exposes overlong forms: C0 80
    // decodes to 0, below 0x80.
    if ((b & 0xE0) == 0xC0) {
      length = 2, code = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, code = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, code = b & 0x07, least = 0x10000;
    } else {
      return i;  // a continuation byte without a lead, or a lead that no code point uses
    }
    // A sequence cut off by the end of the text; this also keeps the loop below inside the buffer.
    if (n - i < length) return i;
    for (size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xE9.
      code = (code << 6) | (c & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

std::string DescribeInvalidUtf8(std::string_view bytes, size_t at) {
  at = std::min(at, bytes.size());
  const auto before = bytes.substr(0, at);
  const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  const size_t lineStart = before.rfind('\n');
  const size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "not valid UTF-8 at line " + std::to_string(line) + ", byte " + std::to_string(column) + " of the line";
}

void FieldTraits<std::shared_ptr<TextAsset>>::Read(std::shared_ptr<TextAsset>& v, const Json& j, FieldContext& ctx) {
  // Null clears the field. A value of another kind fails but keeps the old one, while a failed
  // read leaves it null.
  if (j.is_null()) return v.reset();
  if (!j.is_string()) return ctx.Fail("expected a content path of a text file, like \"dialog/Elder.csv\"");
  std::string whyNot;
  v = TextAsset::Read(j.get<std::string>(), DiskContentSource(), whyNot);
  if (!v) ctx.Fail(whyNot);
}

}  // namespace tf
