// The font cache of platform/render/font_cache.h for the browser build: glyphs rasterised by
// stb_truetype (libstb-dev) instead of SDL2_ttf. The atlas, the faces' lookup and the shaper
// behave as on the desktop; a glyph's cell starts at the line's ascent, as SDL_ttf's do.
#include "platform/render/font_cache.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

// The header names a face's font by SDL_ttf's opaque type; in this build it is stb's font.
struct _TTF_Font {
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  stbtt_fontinfo info{};
  float scale = 1.f;
  int ascent = 0;  // pixels above the baseline
  int descent = 0;
  int lineGap = 0;
};

namespace tf::platform {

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

// ---- FontFace ----

FontFace::FontFace(FontCache& cache, TTF_Font* font, std::string name, int size)
    : _cache(cache), _font(font), _name(std::move(name)), _size(size) {
  _glyphs.reserve(128);
}

FontFace::~FontFace() { delete _font; }

const FontFace::Glyph* FontFace::GlyphFor(char32_t c) {
  if (auto it = _glyphs.find(c); it != _glyphs.end()) return &it->second;
  const stbtt_fontinfo* info = &_font->info;
  int index = stbtt_FindGlyphIndex(info, int(c));
  if (index == 0) index = stbtt_FindGlyphIndex(info, '?');
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
  g.advance = std::round(float(advance) * _font->scale);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, index, _font->scale, _font->scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  // Rows from the ascent line down to the glyph's bottom; a glyph rising above the ascent is cut.
  const int top = _font->ascent + y0;
  const int h = _font->ascent + std::max(y1, 0);
  g.left = float(x0);
  if (c != U' ' && c != U'\t' && w > 0 && y1 > y0 && h > 0) {
    std::vector<uint8_t> drawn(size_t(w) * size_t(y1 - y0), 0);
    stbtt_MakeGlyphBitmap(info, drawn.data(), w, y1 - y0, w, _font->scale, _font->scale, index);
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int row = 0; row < y1 - y0; ++row) {
      const int dest = top + row;
      if (dest < 0 || dest >= h) continue;
      std::copy_n(&drawn[size_t(row) * size_t(w)], size_t(w), &coverage[size_t(dest) * size_t(w)]);
    }
    int x = 0, y = 0;
    if (!_cache.Reserve(w, h, x, y)) {
      _cache.StartOver();  // forgets this face's glyphs too
      if (!_cache.Reserve(w, h, x, y)) return nullptr;
    }
    _cache.Blit(x, y, w, h, coverage.data(), w);
    g.x = x;
    g.y = y;
    g.w = w;
    g.h = h;
  }
  return &_glyphs.emplace(c, g).first->second;
}

float FontFace::Advance(char32_t c) {
  const Glyph* g = GlyphFor(c);
  return g ? g->advance : 0.f;
}

float FontFace::Kerning(char32_t left, char32_t right) {
  return std::round(float(stbtt_GetCodepointKernAdvance(&_font->info, int(left), int(right))) * _font->scale);
}

float FontFace::LineHeight() { return float(_font->ascent - _font->descent + _font->lineGap); }

float FontFace::Ascent() { return float(_font->ascent); }

// ---- FontCache ----

FontCache::FontCache() : _atlas(size_t(kAtlasSize) * size_t(kAtlasSize), 0) { _ready = true; }

FontCache::~FontCache() { _faces.clear(); }

TTF_Font* FontCache::Open(std::string_view name, int size) {
  const auto path = ResolveContentPath("fonts/" + std::string(name) + ".ttf");
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
  auto bytes = FontBytes(*path);
  if (!bytes) return nullptr;
  auto font = std::make_unique<TTF_Font>();
  font->bytes = bytes;
  const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, bytes->data(), offset)) return nullptr;
  // A size is the em in pixels, as SDL_ttf takes it at 72 dpi.
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  font->ascent = int(std::ceil(float(ascent) * font->scale));
  font->descent = int(std::floor(float(descent) * font->scale));
  font->lineGap = int(std::lround(float(gap) * font->scale));
  return font.release();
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
