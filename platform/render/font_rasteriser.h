#pragma once
// What the font cache asks of a rasteriser: one font file at one pixel size, its metrics and
// its glyphs' coverage. The desktop links SDL2_ttf's (ttf_font_rasteriser.cpp), the browser
// stb_truetype's (platform/web/stb_font_rasteriser.cpp); the atlas and the shaper are shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf::platform {

// A glyph as drawn: the coverage's rows run from the line's ascent downwards.
struct RasterGlyph {
  float advance = 0.f;
  float left = 0.f;  // the coverage's left edge from the pen
  int w = 0, h = 0;
  std::vector<uint8_t> coverage;  // w * h bytes, empty when nothing is drawn
};

class RasterFont {
 public:
  // False (the reason logged) when the rasteriser cannot start; nothing opens then.
  static bool StartLibrary();
  static void StopLibrary();
  // Null when the file is not a font.
  static std::unique_ptr<RasterFont> Open(const std::string& path, int pixelSize);

  ~RasterFont();
  RasterFont(const RasterFont&) = delete;
  RasterFont& operator=(const RasterFont&) = delete;

  // The metrics of c ('?' where the font lacks it) and, when draw is set, its coverage.
  void Draw(char32_t c, bool draw, RasterGlyph& out);
  float Kerning(char32_t left, char32_t right);
  float LineHeight();
  float Ascent();

  struct State;  // the rasteriser's own font

 private:
  explicit RasterFont(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
};

}  // namespace tf::platform
