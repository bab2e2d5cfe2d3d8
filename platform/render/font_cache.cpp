#include "platform/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace tf::platform {

// ---- FontFace ----

FontFace::FontFace(FontCache& cache, TTF_Font* font, std::string name, int size)
    : _cache(cache), _font(font), _name(std::move(name)), _size(size) {
  _glyphs.reserve(128);
}

FontFace::~FontFace() { TTF_CloseFont(_font); }

const FontFace::Glyph* FontFace::GlyphFor(char32_t c) {
  if (auto it = _glyphs.find(c); it != _glyphs.end()) return &it->second;
  const Uint32 cp = TTF_GlyphIsProvided32(_font, c) ? Uint32(c) : Uint32(U'?');
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = float(advance);
  g.left = float(std::min(0, minx));
  if (c != U' ' && c != U'\t') {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(_font, cp, white);
    if (s) {
      int x = 0, y = 0;
      if (!_cache.Reserve(s->w, s->h, x, y)) {
        _cache.StartOver();  // forgets this face's glyphs too
        if (!_cache.Reserve(s->w, s->h, x, y)) {
          SDL_FreeSurface(s);
          return nullptr;
        }
      }
      // Blended glyphs are 32-bit with the coverage in alpha.
      std::vector<uint8_t> coverage(size_t(s->w) * size_t(s->h));
      SDL_LockSurface(s);
      for (int row = 0; row < s->h; ++row) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col) {
          coverage[size_t(row) * size_t(s->w) + size_t(col)] = uint8_t((src[col] & s->format->Amask) >> s->format->Ashift);
        }
      }
      SDL_UnlockSurface(s);
      _cache.Blit(x, y, s->w, s->h, coverage.data(), s->w);
      g.x = x;
      g.y = y;
      g.w = s->w;
      g.h = s->h;
      SDL_FreeSurface(s);
    }
  }
  return &_glyphs.emplace(c, g).first->second;
}

float FontFace::Advance(char32_t c) {
  const Glyph* g = GlyphFor(c);
  return g ? g->advance : 0.f;
}

float FontFace::Kerning(char32_t left, char32_t right) {
  return float(TTF_GetFontKerningSizeGlyphs32(_font, Uint32(left), Uint32(right)));
}

float FontFace::LineHeight() { return float(TTF_FontLineSkip(_font)); }

float FontFace::Ascent() { return float(TTF_FontAscent(_font)); }

// ---- FontCache ----

FontCache::FontCache() : _atlas(size_t(kAtlasSize) * size_t(kAtlasSize), 0) {
  _ready = TTF_Init() == 0;
  if (!_ready) Log::ErrorF("Fonts: SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
}

FontCache::~FontCache() {
  _faces.clear();
  if (_ready) TTF_Quit();
}

TTF_Font* FontCache::Open(std::string_view name, int size) {
  const auto path = ResolveContentPath("fonts/" + std::string(name) + ".ttf");
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
  return TTF_OpenFont(path->c_str(), size);
}

FontFace* FontCache::Face(std::string_view name, int pixelSize) {
  if (!_ready) return nullptr;
  if (name.empty()) name = kDefaultFont;
  const int size = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  for (const auto& f : _faces) {
    if (f->Size() == size && f->Name() == name) return f.get();
  }
  if (std::find(_reportedMissing.begin(), _reportedMissing.end(), kDefaultFont) != _reportedMissing.end()) return nullptr;
  TTF_Font* font = Open(name, size);
  if (!font) {
    if (std::find(_reportedMissing.begin(), _reportedMissing.end(), name) == _reportedMissing.end()) {
      _reportedMissing.emplace_back(name);
      Log::ErrorF("Fonts: cannot open font '{}' (content/fonts/{}.ttf){}", name, name,
                  name == kDefaultFont ? "; texts are not drawn" : "; using the default font");
    }
    // The face is kept under the name asked for, so the file is not looked for every frame.
    if (name != kDefaultFont) font = Open(kDefaultFont, size);
    if (!font) {
      if (name != kDefaultFont) _reportedMissing.emplace_back(kDefaultFont);
      return nullptr;
    }
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  _faces.push_back(std::make_unique<FontFace>(*this, font, std::string(name), size));
  return _faces.back().get();
}

bool FontCache::Reserve(int w, int h, int& x, int& y) {
  const int pad = 1;  // keeps neighbours out of the filtered edge
  if (w + pad > kAtlasSize || h + pad > kAtlasSize) return false;
  if (_shelfX + w + pad > kAtlasSize) {
    _shelfY += _shelfHeight;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + h + pad > kAtlasSize) return false;
  x = _shelfX;
  y = _shelfY;
  _shelfX += w + pad;
  _shelfHeight = std::max(_shelfHeight, h + pad);
  return true;
}

void FontCache::Blit(int x, int y, int w, int h, const uint8_t* coverage, int pitch) {
  for (int row = 0; row < h; ++row) {
    std::copy_n(coverage + size_t(row) * size_t(pitch), size_t(w), &_atlas[size_t(y + row) * kAtlasSize + size_t(x)]);
  }
  ++_version;
}

void FontCache::StartOver() {
  std::fill(_atlas.begin(), _atlas.end(), uint8_t(0));
  _shelfX = _shelfY = _shelfHeight = 0;
  for (auto& f : _faces) f->ForgetGlyphs();
  ++_version;
}

// ---- FontTextShaper ----

void FontTextShaper::Shape(const Text& text, const Rect& rect, float scale, Color color, std::vector<UiQuad>& out) {
  FontFace* face = _fonts.Face(text.font, int(std::lround(float(text.fontSize) * scale)));
  if (!face) return;
  _layout.Layout(text.text, *face, rect, text.alignment, _placed);
  const float ascent = face->Ascent();
  const float inv = 1.f / float(FontCache::kAtlasSize);
  for (const PlacedGlyph& p : _placed) {
    const FontFace::Glyph* g = face->GlyphFor(p.codepoint);
    if (!g || g->w == 0) continue;
    UiQuad q;
    q.kind = UiQuadKind::Glyph;
    q.color = color;
    // The cell's top is the line's top: the baseline plus the ascent.
    const float top = std::round(p.baseline + ascent);
    const float left = std::round(p.x + g->left);
    q.rect = {left, top - float(g->h), float(g->w), float(g->h)};
    // Atlas rows run downwards like the glyph's: v0 is the cell's top.
    q.uv = {float(g->x) * inv, float(g->y) * inv, float(g->x + g->w) * inv, float(g->y + g->h) * inv};
    out.push_back(q);
  }
}

}  // namespace tf::platform
