/*
 * Turns a UTF-8 label into glyph positions in three passes: decode to code points, split those
 * into lines, then place a pen along the lines from the top one down. Lines are index ranges into
 * the shared _codepoints, so they hold only until the next Layout call refills it. Measuring and
 * placing both add kerning before a glyph and its advance after, so centred and right-aligned
 * lines land where their measured width says.
 */
#include "platform/render/text_layout.h"

#include <cstdint>

namespace tf::platform {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The length of a sequence from its lead byte, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and leads above F4 only values past 10FFFF, so both
  // are refused at the lead byte.
  if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
  return 0;
}

// The smallest code point that needs this many bytes. E0 80 AF decodes to 2F, which is below
// 0x800, and is therefore refused as overlong.
char32_t MinimumFor(int length) { return length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000; }

// Both slots rely on TextAnchor running row by row, three values to a row: value 5 gives
// horizontal 2 and vertical 1, so right and middle.
int HorizontalSlot(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalSlot(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower
}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + size_t(length) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 1F for two bytes, 0F for three and 07
    // for four.
    char32_t cp = lead & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    if (!ok || cp < MinimumFor(length) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Steps over one byte only, so a good character straight after a broken lead is still read.
      // The encoded surrogate ED A0 80 therefore gives three replacements.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(length);
  }
}

float TextLayout::Width(FontMetrics& font, size_t begin, size_t end) {
  while (end > begin && _codepoints[end - 1] == U' ') --end;  // trailing spaces do not count
  float w = 0.f;
  for (size_t i = begin; i < end; ++i) {
    if (i > begin) w += font.Kerning(_codepoints[i - 1], _codepoints[i]);
    w += font.Advance(_codepoints[i]);
  }
  return w;
}

void TextLayout::BreakLines(FontMetrics& font, float maxWidth) {
  _lines.clear();
  const bool wraps = maxWidth > 0.f;
  size_t start = 0, lastSpace = SIZE_MAX;
  float pen = 0.f;
  for (size_t i = 0; i < _codepoints.size(); ++i) {
    const char32_t c = _codepoints[i];
    if (c == U'\n' || c == U'\r') {
      _lines.push_back({start, i, 0.f});
      // CR LF (as in dialog files) is one line break.
      if (c == U'\r' && i + 1 < _codepoints.size() && _codepoints[i + 1] == U'\n') ++i;
      start = i + 1;
      lastSpace = SIZE_MAX;
      pen = 0.f;
      continue;
    }
    pen += (i > start ? font.Kerning(_codepoints[i - 1], c) : 0.f) + font.Advance(c);
    if (c == U' ') {
      lastSpace = i;
      continue;
    }
    // A line keeps its first code point even when that alone is too wide, so no empty line is made
    // by wrapping. Spaces have left the loop body above and may hang past the edge.
    if (!wraps || pen <= maxWidth || i == start) continue;
    if (lastSpace != SIZE_MAX && lastSpace > start) {
      _lines.push_back({start, lastSpace, 0.f});
      start = lastSpace + 1;
    } else {
      _lines.push_back({start, i, 0.f});  // one word wider than the line: break inside it
      start = i;
    }
    lastSpace = SIZE_MAX;
    // Measures what moved down to the new line. With glyphs 10 wide and a width of 40, "ab cd"
    // overflows at 'd': the line [0, 2) is stored, start becomes 3 and pen restarts at 20.
    pen = Width(font, start, i + 1);
  }
  // The rest is a line even when empty, so a text ending in a line break counts one more line in
  // the block's height.
  _lines.push_back({start, _codepoints.size(), 0.f});
  for (Line& l : _lines) l.width = Width(font, l.begin, l.end);
}

void TextLayout::Layout(std::string_view utf8, FontMetrics& font, const Rect& rect, TextAnchor alignment,
                        std::vector<PlacedGlyph>& out) {
  out.clear();
  _codepoints.clear();
  DecodeUtf8(utf8, _codepoints);
  if (_codepoints.empty()) return;
  BreakLines(font, rect.width);
  const float lineHeight = font.LineHeight();
  const float block = lineHeight * float(_lines.size());
  const float top = rect.y + rect.height;
  float firstTop = top;  // top of the first line
  // In a rectangle 100 high, two lines of 20 leave 60 spare and start 30 below its top. A block
  // taller than the rectangle spills equally above and below.
  if (VerticalSlot(alignment) == 1) firstTop = top - (rect.height - block) * 0.5f;
  if (VerticalSlot(alignment) == 2) firstTop = rect.y + block;
  for (size_t l = 0; l < _lines.size(); ++l) {
    const Line& line = _lines[l];
    float x = rect.x;
    if (HorizontalSlot(alignment) == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    if (HorizontalSlot(alignment) == 2) x = rect.x + rect.width - line.width;
    const float baseline = firstTop - float(l) * lineHeight - font.Ascent();
    for (size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += font.Kerning(_codepoints[i - 1], _codepoints[i]);
      out.push_back({_codepoints[i], x, baseline});
      x += font.Advance(_codepoints[i]);
    }
  }
}

}  // namespace tf::platform
