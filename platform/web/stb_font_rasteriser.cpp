// The browser's rasteriser for the font cache (platform/render/font_cache.h): stb_truetype
// (libstb-dev) in place of SDL2_ttf. A glyph's coverage starts at the line's ascent, as
// SDL_ttf's does, so the shared atlas and shaper place both alike.
#include "platform/render/font_rasteriser.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace tf::platform {

struct RasterFont::State {
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  stbtt_fontinfo info{};
  float scale = 1.f;
  int ascent = 0;  // pixels above the baseline
  int descent = 0;
  int lineGap = 0;
};

namespace {
// A font file is read once and shared by its sizes.
std::shared_ptr<const std::vector<unsigned char>> FontBytes(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> files;
  if (auto it = files.find(path); it != files.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  files[path] = bytes;
  return bytes;
}
}  // namespace

bool RasterFont::StartLibrary() { return true; }

void RasterFont::StopLibrary() {}

std::unique_ptr<RasterFont> RasterFont::Open(const std::string& path, int pixelSize) {
  auto bytes = FontBytes(path);
  if (!bytes) return nullptr;
  auto font = std::make_unique<State>();
  font->bytes = bytes;
  const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, bytes->data(), offset)) return nullptr;
  // A size is the em in pixels, as SDL_ttf takes it at 72 dpi.
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  font->ascent = int(std::ceil(float(ascent) * font->scale));
  font->descent = int(std::floor(float(descent) * font->scale));
  font->lineGap = int(std::lround(float(gap) * font->scale));
  return std::unique_ptr<RasterFont>(new RasterFont(std::move(font)));
}

RasterFont::RasterFont(std::unique_ptr<State> state) : _state(std::move(state)) {}

RasterFont::~RasterFont() = default;

void RasterFont::Draw(char32_t c, bool draw, RasterGlyph& out) {
  const State& font = *_state;
  const stbtt_fontinfo* info = &font.info;
  int index = stbtt_FindGlyphIndex(info, int(c));
  if (index == 0) index = stbtt_FindGlyphIndex(info, '?');
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
  out.advance = std::round(float(advance) * font.scale);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, index, font.scale, font.scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  // Rows from the ascent line down to the glyph's bottom; a glyph rising above the ascent is cut.
  const int top = font.ascent + y0;
  const int h = font.ascent + std::max(y1, 0);
  out.left = float(x0);
  out.w = out.h = 0;
  out.coverage.clear();
  if (!draw || w <= 0 || y1 <= y0 || h <= 0) return;
  std::vector<uint8_t> drawn(size_t(w) * size_t(y1 - y0), 0);
  stbtt_MakeGlyphBitmap(info, drawn.data(), w, y1 - y0, w, font.scale, font.scale, index);
  out.w = w;
  out.h = h;
  out.coverage.assign(size_t(w) * size_t(h), 0);
  for (int row = 0; row < y1 - y0; ++row) {
    const int dest = top + row;
    if (dest < 0 || dest >= h) continue;
    std::copy_n(&drawn[size_t(row) * size_t(w)], size_t(w), &out.coverage[size_t(dest) * size_t(w)]);
  }
}

float RasterFont::Kerning(char32_t left, char32_t right) {
  return std::round(float(stbtt_GetCodepointKernAdvance(&_state->info, int(left), int(right))) * _state->scale);
}

float RasterFont::LineHeight() { return float(_state->ascent - _state->descent + _state->lineGap); }

float RasterFont::Ascent() { return float(_state->ascent); }

}  // namespace tf::platform
