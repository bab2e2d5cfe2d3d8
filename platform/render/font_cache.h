#pragma once
// Fonts, their glyphs rasterised once (font_rasteriser.h) into one coverage atlas that the UI
// renderer uploads when it changed. Fonts are content: "fonts/<name>.ttf" under the content
// folder, DejaVuSans when a label names none or names one that cannot be opened (logged once).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/font_rasteriser.h"
#include "platform/render/text_layout.h"
#include "platform/render/ui_draw_list.h"

namespace tf::platform {

class FontCache;

// One font at one pixel size.
class FontFace final : public FontMetrics {
 public:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas (0 wide for blanks)
    float left = 0.f;                // cell's left edge from the pen
    float advance = 0.f;
  };
  FontFace(FontCache& cache, std::unique_ptr<RasterFont> font, std::string name, int size);
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Name() const { return _name; }
  int Size() const { return _size; }
  // Null when the atlas has no room even after starting over.
  const Glyph* GlyphFor(char32_t c);
  void ForgetGlyphs() { _glyphs.clear(); }

  float Advance(char32_t c) override;
  float Kerning(char32_t left, char32_t right) override;
  float LineHeight() override;
  float Ascent() override;

 private:
  FontCache& _cache;
  std::unique_ptr<RasterFont> _font;
  RasterGlyph _drawn;  // reused, so a glyph drawn again after a start over allocates less
  std::string _name;
  int _size;
  std::unordered_map<char32_t, Glyph> _glyphs;
};

class FontCache {
 public:
  static constexpr int kAtlasSize = 2048;
  static constexpr int kMinPixels = 4;
  static constexpr int kMaxPixels = 256;
  static constexpr const char* kDefaultFont = "DejaVuSans";

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  bool Ready() const { return _ready; }
  // Null when neither the named nor the default font opens.
  FontFace* Face(std::string_view name, int pixelSize);

  const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }  // one byte of coverage a texel
  // Counts changes, so the renderer knows when to upload.
  uint64_t AtlasVersion() const { return _version; }

  // Places a w x h cell; false when the atlas is full.
  bool Reserve(int w, int h, int& x, int& y);
  void Blit(int x, int y, int w, int h, const uint8_t* coverage, int pitch);
  // Empties the atlas; every face forgets its glyphs and rasterises them again on demand.
  void StartOver();

 private:
  std::unique_ptr<RasterFont> Open(std::string_view name, int size);

  bool _ready = false;
  std::vector<std::unique_ptr<FontFace>> _faces;
  std::vector<std::string> _reportedMissing;
  std::vector<uint8_t> _atlas;
  uint64_t _version = 1;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

// Labels to glyph quads with the fonts of a cache.
class FontTextShaper final : public TextShaper {
 public:
  explicit FontTextShaper(FontCache& fonts) : _fonts(fonts) {}
  void Shape(const Text& text, const Rect& rect, float scale, Color color, std::vector<UiQuad>& out) override;

 private:
  FontCache& _fonts;
  TextLayout _layout;
  std::vector<PlacedGlyph> _placed;
};

}  // namespace tf::platform
