// Labels laid out in their rectangles: decoding, wrapping and the nine alignments, with a font
// whose every glyph is 10 pixels wide and whose lines are 20 pixels apart.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::platform::test {
namespace {

// The expected numbers below all follow from these: a width is ten times the number of characters,
// and a baseline lies 15 below the top of its line. Only the pair A then V is kerned, so other
// texts are not affected.
class FixedFont final : public FontMetrics {
 public:
  float Advance(char32_t) override { return 10.f; }
  float Kerning(char32_t a, char32_t b) override { return a == U'A' && b == U'V' ? -2.f : 0.f; }
  float LineHeight() override { return 20.f; }
  float Ascent() override { return 15.f; }
};

// The laid-out text as lines of characters, one string per baseline.
std::vector<std::string> Lines(const std::vector<PlacedGlyph>& glyphs) {
  std::vector<std::string> lines;
  // A baseline no glyph has, so the first glyph opens the first line. Each later change of
  // baseline opens another, which relies on the glyphs coming line by line.
  float baseline = 1e9f;
  for (const PlacedGlyph& g : glyphs) {
    if (g.baseline != baseline) {
      lines.emplace_back();
      baseline = g.baseline;
    }
    lines.back() += char(g.codepoint);
  }
  return lines;
}

// "one two" is 70 wide and fits in 100, while "one two three" would need 130, so it breaks at the
// space, which is then dropped. A word without spaces breaks at five characters in 50. "exactly
// ten" is 110 wide in 110: a line that just fits is not broken.
TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 100.f, {"one two", "three"}},
      {"one two three", 0.f, {"one two three"}},  // no width: no wrapping
      {"abcdefghijkl", 50.f, {"abcde", "fghij", "kl"}},
      {"top\nbottom", 500.f, {"top", "bottom"}},
      {"top\r\nbottom\rend", 500.f, {"top", "bottom", "end"}},
      {"a b", 500.f, {"a b"}},
      {"exactly ten", 110.f, {"exactly ten"}},
  };
  FixedFont font;
  TextLayout layout;
  std::vector<PlacedGlyph> out;
  for (const Case& c : cases) {
    layout.Layout(c.text, font, Rect{0.f, 0.f, c.width, 200.f}, TextAnchor::UpperLeft, out);
    EXPECT_EQ(Lines(out), c.lines) << c.text << " in " << c.width;
  }
}

// The rectangle runs up to y = 150. An upper line has its baseline at 150 - 15 = 135, a lower one
// at 50 + 20 - 15 = 55, and a middle one, whose top is at 110, at 95. Across, centred text starts
// at 10 + (100 - 20) / 2 = 50.
TEST(TextLayout, AlignmentPlacesTheBlockInItsRectangle) {
  // "ab" is 20 wide and one line 20 tall, in a 100 x 100 rectangle at (10, 50).
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  } cases[] = {
      {TextAnchor::UpperLeft, 10.f, 135.f},   {TextAnchor::UpperCenter, 50.f, 135.f}, {TextAnchor::UpperRight, 90.f, 135.f},
      {TextAnchor::MiddleLeft, 10.f, 95.f},   {TextAnchor::MiddleCenter, 50.f, 95.f}, {TextAnchor::MiddleRight, 90.f, 95.f},
      {TextAnchor::LowerLeft, 10.f, 55.f},    {TextAnchor::LowerCenter, 50.f, 55.f},  {TextAnchor::LowerRight, 90.f, 55.f},
  };
  FixedFont font;
  TextLayout layout;
  std::vector<PlacedGlyph> out;
  for (const Case& c : cases) {
    layout.Layout("ab", font, Rect{10.f, 50.f, 100.f, 100.f}, c.anchor, out);
    // `out` is used again for every case, so the count also shows that Layout replaces the old
    // glyphs and does not add to them.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].x, c.x) << int(c.anchor);
    EXPECT_FLOAT_EQ(out[0].baseline, c.baseline) << int(c.anchor);
    EXPECT_FLOAT_EQ(out[1].x, c.x + 10.f);
  }
}

TEST(TextLayout, CentredLinesIgnoreTrailingSpacesAndKerningMovesThePen) {
  FixedFont font;
  TextLayout layout;
  std::vector<PlacedGlyph> out;
  layout.Layout("ab  ", font, Rect{0.f, 0.f, 100.f, 20.f}, TextAnchor::MiddleCenter, out);
  // Only "ab" counts for centring: (100 - 20) / 2 = 40. With the two spaces counted it would start
  // at 30.
  EXPECT_FLOAT_EQ(out[0].x, 40.f);
  layout.Layout("AV", font, Rect{0.f, 0.f, 100.f, 20.f}, TextAnchor::UpperLeft, out);
  // The V starts at A's advance less the kerning, 10 - 2 = 8.
  EXPECT_FLOAT_EQ(out[1].x, 8.f);
}

// In the broken cases here each bad byte gives one U+FFFD, and decoding goes on at the next byte,
// so the "a" after 0xFF survives. That literal is written in two pieces because "a" is a hex digit
// and would otherwise be read as part of the escape.
TEST(Utf8, DecodesTextAndReplacesWhatIsNotText) {
  struct Case {
    std::string bytes;
    std::u32string codepoints;
  } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
      {"\xE2\x82\xAC", U"\u20ac"},
      {"\xF0\x9F\x99\x82", U"\U0001F642"},
      {"\xC3", U"\uFFFD"},                  // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF" "a", U"\uFFFDa"},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> out;
    DecodeUtf8(c.bytes, out);
    EXPECT_EQ(std::u32string(out.begin(), out.end()), c.codepoints);
  }
}

}  // namespace
}  // namespace tf::platform::test
#endif
