/*
 * Turns labels into textured quads from one shared glyph atlas. Shape asks Face for the font at
 * the scaled size, lays the text out with that face's metrics, then emits a quad for each glyph
 * that has a cell. A glyph is drawn the first time it is measured or shaped, and Reserve and Blit
 * place it in the atlas. When no room is left, StartOver empties the atlas and the glyph tables of
 * the faces together, since the old cells no longer hold their glyphs.
 */
#include "platform/render/font_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace tf::platform {

// ---- FontFace ----

FontFace::FontFace(FontCache& cache, std::unique_ptr<RasterFont> font, std::string name, int size)
    : _cache(cache), _font(std::move(font)), _name(std::move(name)), _size(size) {
  _glyphs.reserve(128);
}

FontFace::~FontFace() = default;

// The pointer survives later insertions, as unordered_map keeps its elements in place, but not
// ForgetGlyphs.
const FontFace::Glyph* FontFace::GlyphFor(char32_t c) {
  if (auto it = _glyphs.find(c); it != _glyphs.end()) return &it->second;
  _font->Draw(c, c != U' ' && c != U'\t', _drawn);
  Glyph g;
  g.advance = _drawn.advance;
  g.left = _drawn.left;
  if (!_drawn.coverage.empty()) {
    int x = 0, y = 0;
    if (!_cache.Reserve(_drawn.w, _drawn.h, x, y)) {
      _cache.StartOver();  // forgets this face's glyphs too
      // On an empty atlas this fails only for a glyph that is itself too large.
      if (!_cache.Reserve(_drawn.w, _drawn.h, x, y)) return nullptr;
    }
    _cache.Blit(x, y, _drawn.w, _drawn.h, _drawn.coverage.data(), _drawn.w);
    g.x = x;
    g.y = y;
    g.w = _drawn.w;
    g.h = _drawn.h;
  }
  // Stored only now, since a StartOver above would have wiped an earlier entry.
  return &_glyphs.emplace(c, g).first->second;
}

float FontFace::Advance(char32_t c) {
  const Glyph* g = GlyphFor(c);
  return g ? g->advance : 0.f;
}

float FontFace::Kerning(char32_t left, char32_t right) { return _font->Kerning(left, right); }

float FontFace::LineHeight() { return _font->LineHeight(); }

float FontFace::Ascent() { return _font->Ascent(); }

// ---- FontCache ----

FontCache::FontCache() : _atlas(size_t(kAtlasSize) * size_t(kAtlasSize), 0) { _ready = RasterFont::StartLibrary(); }

FontCache::~FontCache() {
  // The faces own fonts opened through the library, so they go before it is stopped.
  _faces.clear();
  if (_ready) RasterFont::StopLibrary();
}

std::unique_ptr<RasterFont> FontCache::Open(std::string_view name, int size) {
  const auto path = ResolveContentPath("fonts/" + std::string(name) + ".ttf");
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
  return RasterFont::Open(*path, size);
}

FontFace* FontCache::Face(std::string_view name, int pixelSize) {
  if (!_ready) return nullptr;
  if (name.empty()) name = kDefaultFont;
  const int size = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  for (const auto& f : _faces) {
    if (f->Size() == size && f->Name() == name) return f.get();
  }
  // Once the default font has failed, no new face is tried; faces already open are still found
  // above.
  if (std::find(_reportedMissing.begin(), _reportedMissing.end(), kDefaultFont) != _reportedMissing.end()) return nullptr;
  std::unique_ptr<RasterFont> font = Open(name, size);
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
  _faces.push_back(std::make_unique<FontFace>(*this, std::move(font), std::string(name), size));
  return _faces.back().get();
}

bool FontCache::Reserve(int w, int h, int& x, int& y) {
  const int pad = 1;  // keeps neighbours out of the filtered edge
  if (w + pad > kAtlasSize || h + pad > kAtlasSize) return false;
  // The row is full: the next shelf starts below the tallest cell of this one.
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
    // `pitch` is the source's row stride, the atlas's is kAtlasSize. Nothing is clipped, so the
    // cell must lie inside the atlas, as one from Reserve does.
    std::copy_n(coverage + size_t(row) * size_t(pitch), size_t(w), &_atlas[size_t(y + row) * kAtlasSize + size_t(x)]);
  }
  ++_version;
}

void FontCache::StartOver() {
  // Clearing keeps old coverage out of the padding between the new cells.
  std::fill(_atlas.begin(), _atlas.end(), uint8_t(0));
  _shelfX = _shelfY = _shelfHeight = 0;
  for (auto& f : _faces) f->ForgetGlyphs();
  ++_version;
}

// ---- FontTextShaper ----

void FontTextShaper::Shape(const Text& text, const Rect& rect, float scale, Color color, std::vector<UiQuad>& out) {
  // Rounded to whole pixels: size 18 at scale 1.25 is 22.5 and opens at 23.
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
    // Here y points up, so the rect starts at the cell's bottom: baseline 100 and ascent 18.4 give
    // top 118, and a cell 20 high starts at 98.
    q.rect = {left, top - float(g->h), float(g->w), float(g->h)};
    // Atlas rows run downwards like the glyph's: v0 is the cell's top.
    q.uv = {float(g->x) * inv, float(g->y) * inv, float(g->x + g->w) * inv, float(g->y + g->h) * inv};
    out.push_back(q);
  }
}

}  // namespace tf::platform
