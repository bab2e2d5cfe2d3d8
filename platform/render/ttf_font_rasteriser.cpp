// The desktop's rasteriser for the font cache: SDL2_ttf, glyphs blended and hinted lightly.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "platform/render/font_rasteriser.h"

namespace tf::platform {

struct RasterFont::State {
  TTF_Font* font = nullptr;
  // The State owns the font. SDL_ttf needs its fonts closed before the library quits, so each
  // RasterFont has to be gone before StopLibrary.
  ~State() { TTF_CloseFont(font); }
};

bool RasterFont::StartLibrary() {
  if (TTF_Init() == 0) return true;
  Log::ErrorF("Fonts: SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
  return false;
}

void RasterFont::StopLibrary() { TTF_Quit(); }

// Gives null when the font cannot be opened, without logging; a State is made only for a font that
// did open.
std::unique_ptr<RasterFont> RasterFont::Open(const std::string& path, int pixelSize) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  auto state = std::make_unique<State>();
  state->font = font;
  return std::unique_ptr<RasterFont>(new RasterFont(std::move(state)));
}

RasterFont::RasterFont(std::unique_ptr<State> state) : _state(std::move(state)) {}

// Defined here, where State is a complete type, because the unique_ptr must be able to delete it.
RasterFont::~RasterFont() = default;

// Fills the metrics on each call, but the picture only when `draw` is set, so a caller can measure
// text without rendering it.
void RasterFont::Draw(char32_t c, bool draw, RasterGlyph& out) {
  TTF_Font* font = _state->font;
  // A character the font lacks is measured and drawn as '?', so its advance and its picture agree.
  const Uint32 cp = TTF_GlyphIsProvided32(font, c) ? Uint32(c) : Uint32(U'?');
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  out.advance = TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0 ? float(advance) : 0.f;
  // Zero or negative: a minx of -2 moves the picture 2 pixels left of the pen, a minx of 3 gives
  // 0. If the metrics fail, minx is still 0.
  out.left = float(std::min(0, minx));
  // Emptied before the early returns, so a reused `out` does not keep the previous glyph's
  // picture.
  out.w = out.h = 0;
  out.coverage.clear();
  if (!draw) return;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, white);
  if (!s) return;
  // Blended glyphs are 32-bit with the coverage in alpha.
  out.w = s->w;
  out.h = s->h;
  out.coverage.resize(size_t(s->w) * size_t(s->h));
  SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    // Rows are found through the pitch, in bytes, since a surface row may be padded; the coverage
    // written out is packed at w bytes a row.
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
    for (int col = 0; col < s->w; ++col) {
      out.coverage[size_t(row) * size_t(s->w) + size_t(col)] = uint8_t((src[col] & s->format->Amask) >> s->format->Ashift);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

float RasterFont::Kerning(char32_t left, char32_t right) {
  return float(TTF_GetFontKerningSizeGlyphs32(_state->font, Uint32(left), Uint32(right)));
}

float RasterFont::LineHeight() { return float(TTF_FontLineSkip(_state->font)); }

float RasterFont::Ascent() { return float(TTF_FontAscent(_state->font)); }

}  // namespace tf::platform
