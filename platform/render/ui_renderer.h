#pragma once
// Draws user-interface quads over the whole screen in the order given: solid rectangles with
// rounded corners drawn smooth by the shader, glyphs from the font atlas, sprites. Quads go
// into one buffer; a draw call ends only where the sprite texture changes.
//
// Sprites are PNG pictures in the content folder: an Image's sprite "ui/button" is
// content/ui/button.png (or content/sprites/ui/button.png). A sprite that cannot be read is
// logged once and its image drawn plain.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader.h"
#include "platform/render/font_cache.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_draw_list.h"

namespace tf::platform {

class SpriteCache final : public SpriteSource {
 public:
  int SpriteId(std::string_view name) override;
  GLuint Texture(int id) const;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<GlTexture> texture;  // null when the picture could not be read
  };
  std::vector<Entry> _entries;
};

class UiRenderer {
 public:
  static std::unique_ptr<UiRenderer> Create(std::string& error);
  ~UiRenderer();

  FontCache& Fonts() { return _fonts; }
  TextShaper& Shaper() { return _shaper; }
  SpriteCache& Sprites() { return _sprites; }

  // Into the bound framebuffer of this size.
  void Draw(const std::vector<UiQuad>& quads, Vec2 screen, RenderStats& stats);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    Vec2 local;  // from the quad's centre, pixels
    Vec3 box;    // half width, half height, corner radius
    float mode;  // 0 solid, 1 glyph, 2 sprite
  };
  UiRenderer() : _shaper(_fonts) {}
  bool Init(std::string& error);
  void UploadAtlasIfChanged();
  void Append(const UiQuad& q);
  void Flush(int texture, RenderStats& stats);

  FontCache _fonts;
  FontTextShaper _shaper;
  SpriteCache _sprites;
  std::unique_ptr<ShaderProgram> _shader;
  std::unique_ptr<GlVertexArray> _vao;
  std::unique_ptr<GlBuffer> _buffer;
  std::unique_ptr<GlTexture> _atlas, _white;
  size_t _capacity = 0;
  uint64_t _atlasVersion = 0;
  std::vector<Vertex> _vertices;
};

}  // namespace tf::platform
