#pragma once
// Lays a label's text out in its rectangle: UTF-8 decoded, wrapped at spaces when a line would
// run past the rectangle's width (a word longer than the width is broken), '\n' starts a new
// line, and the block is placed by the label's alignment. Pixels, origin bottom-left, y up.
#include <string_view>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/text.h"

namespace tf::platform {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(char32_t c) = 0;
  virtual float Kerning(char32_t left, char32_t right) = 0;
  virtual float LineHeight() = 0;
  virtual float Ascent() = 0;  // baseline below the top of a line
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  float x = 0.f;         // pen position
  float baseline = 0.f;  // y of the baseline
};

// Appends the code points of a UTF-8 text; a malformed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

class TextLayout {
 public:
  // Fills `out` (cleared first); the vectors keep their capacity from call to call.
  void Layout(std::string_view utf8, FontMetrics& font, const Rect& rect, TextAnchor alignment,
              std::vector<PlacedGlyph>& out);

 private:
  struct Line {
    size_t begin, end;  // code points [begin, end) drawn on this line
    float width;
  };
  void BreakLines(FontMetrics& font, float maxWidth);
  float Width(FontMetrics& font, size_t begin, size_t end);

  std::vector<char32_t> _codepoints;
  std::vector<Line> _lines;
};

}  // namespace tf::platform
