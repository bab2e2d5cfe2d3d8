/*
 * Draws a list of UI quads in its given order with one shader and one vertex buffer. Draw
 * refreshes the glyph atlas if it changed, then Append collects six vertices per quad and Flush
 * sends them off whenever another sprite texture is needed. The kind of a quad travels in its
 * vertices, so plain boxes, glyphs and sprites can share a draw call. SpriteCache loads pictures
 * on first request and hands out their index as id. A GL context must be current throughout.
 */
#include "platform/render/ui_renderer.h"

#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "platform/image/png_file.h"

namespace tf::platform {

namespace {
// Maps pixels to clip space: on a screen 1280 wide, x = 640 becomes 0 and x = 1280 becomes 1. Both
// spaces have y upwards, so nothing is flipped.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aBox;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vBox;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vBox = aBox;
  vMode = aMode;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vMode is 0 for a solid box, 1 for a glyph and 2 for a sprite; testing halfway between the values
// tolerates interpolation error. The radius is held to the shorter half side. A pixel centre half
// a pixel inside a straight edge has d = -0.5 and keeps its full alpha, so boxes aligned to pixels
// stay sharp.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vBox;
in float vMode;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode < 0.5) {
    // Distance to a rounded rectangle: one pixel of smooth edge.
    float r = min(vBox.z, min(vBox.x, vBox.y));
    vec2 q = abs(vLocal) - vBox.xy + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  } else if (vMode < 1.5) {
    c.a *= texture(uAtlas, vUv).r;
  } else {
    c *= texture(uSprite, vUv);
  }
  fragColor = c;
}
)";

// Records the layout in the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound first.
void Attribute(GLuint location, int size, size_t offset, size_t stride) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
}

// Acts on the texture bound to the active unit. The minifying filter must be set, because GL's
// default expects mipmaps and only level 0 is uploaded here. Clamping keeps the opposite edge from
// bleeding in.
void SetFiltering(GLenum filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// "icon" is tried as icon.png and then as sprites/icon.png; a name already ending in .png is used
// as it is. The error_code form of the check reports a failure as false instead of throwing.
std::optional<std::string> FindSpriteFile(std::string_view name) {
  const std::string n(name);
  const bool hasExtension = n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0;
  const std::string file = hasExtension ? n : n + ".png";
  for (const std::string& candidate : {file, "sprites/" + file}) {
    const auto path = ResolveContentPath(candidate);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) return path;
  }
  return std::nullopt;
}
}  // namespace

// ---- sprites ----

int SpriteCache::SpriteId(std::string_view name) {
  for (size_t i = 0; i < _entries.size(); ++i) {
    // A name that failed before answers -1 at once, so its file is not looked for again and its
    // error is logged a single time.
    if (_entries[i].name == name) return _entries[i].texture ? int(i) : -1;
  }
  Entry e;
  e.name = std::string(name);
  RgbaImage image;
  std::string error;
  const auto file = FindSpriteFile(name);
  if (!file) {
    Log::ErrorF("UI: no picture for sprite '{}' (looked for content/{}.png and content/sprites/{}.png)", name, name, name);
  } else if (!ReadPng(*file, image, error)) {
    Log::ErrorF("UI: sprite '{}': {}", name, error);
  } else {
    e.texture = std::make_unique<GlTexture>();
    glBindTexture(GL_TEXTURE_2D, e.texture->Id());
    SetFiltering(GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  }
  // Stored even without a texture, to remember the failure. Ids are positions in _entries, so
  // entries must not be removed or reordered while quads hold them.
  _entries.push_back(std::move(e));
  return _entries.back().texture ? int(_entries.size() - 1) : -1;
}

// Gives 0 for an id that is negative, out of range or without a picture, which Flush replaces by
// the white texture.
GLuint SpriteCache::Texture(int id) const {
  if (id < 0 || size_t(id) >= _entries.size() || !_entries[size_t(id)].texture) return 0;
  return _entries[size_t(id)].texture->Id();
}

// ---- renderer ----

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
  std::unique_ptr<UiRenderer> r(new UiRenderer());
  if (!r->Init(error)) return nullptr;
  return r;
}

UiRenderer::~UiRenderer() = default;

bool UiRenderer::Init(std::string& error) {
  _shader = ShaderProgram::Build("ui", kUiVertex, kUiFragment, error);
  if (!_shader) return false;
  _vao = std::make_unique<GlVertexArray>();
  _buffer = std::make_unique<GlBuffer>();
  glBindVertexArray(_vao->Id());
  // Has to come before the Attribute calls, which tie each attribute to this buffer.
  glBindBuffer(GL_ARRAY_BUFFER, _buffer->Id());
  const size_t s = sizeof(Vertex);
  Attribute(0, 2, offsetof(Vertex, position), s);
  Attribute(1, 2, offsetof(Vertex, uv), s);
  Attribute(2, 4, offsetof(Vertex, color), s);
  Attribute(3, 2, offsetof(Vertex, local), s);
  Attribute(4, 3, offsetof(Vertex, box), s);
  Attribute(5, 1, offsetof(Vertex, mode), s);
  glBindVertexArray(0);

  _atlas = std::make_unique<GlTexture>();
  glBindTexture(GL_TEXTURE_2D, _atlas->Id());
  SetFiltering(GL_LINEAR);
  // Atlas rows are one byte per pixel and packed; GL's default alignment of 4 would expect padding
  // at widths that are not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontCache::kAtlasSize, FontCache::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               _fonts.AtlasPixels().data());
  // Remembers what has just been uploaded, so the first Draw does not send the same pixels again.
  _atlasVersion = _fonts.AtlasVersion();
  // Bound for quads without a sprite, so that every sampler reads a complete texture.
  _white = std::make_unique<GlTexture>();
  glBindTexture(GL_TEXTURE_2D, _white->Id());
  SetFiltering(GL_NEAREST);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  _vertices.reserve(6 * 512);
  return true;
}

// Uploads the whole atlas, not just the new glyphs. Draw calls it once before the first quad, so
// texts must be shaped before Draw for their glyphs to be in the texture.
void UiRenderer::UploadAtlasIfChanged() {
  if (_fonts.AtlasVersion() == _atlasVersion) return;
  _atlasVersion = _fonts.AtlasVersion();
  glBindTexture(GL_TEXTURE_2D, _atlas->Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontCache::kAtlasSize, FontCache::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                  _fonts.AtlasPixels().data());
}

void UiRenderer::Append(const UiQuad& q) {
  const Rect& r = q.rect;
  // Local coordinates run from -half to +half around the centre, in pixels, which lets the
  // fragment shader measure its distance to the edge directly.
  const Vec2 half{r.width * 0.5f, r.height * 0.5f};
  const Vec3 box{half, q.radius};
  const float mode = q.kind == UiQuadKind::Solid ? 0.f : q.kind == UiQuadKind::Glyph ? 1.f : 2.f;
  // uv.y (v0) is the top of the picture, uv.w (v1) its bottom.
  const Vertex bl{{r.x, r.y}, {q.uv.x, q.uv.w}, q.color, {-half.x, -half.y}, box, mode};
  const Vertex br{{r.x + r.width, r.y}, {q.uv.z, q.uv.w}, q.color, {half.x, -half.y}, box, mode};
  const Vertex tr{{r.x + r.width, r.y + r.height}, {q.uv.z, q.uv.y}, q.color, {half.x, half.y}, box, mode};
  const Vertex tl{{r.x, r.y + r.height}, {q.uv.x, q.uv.y}, q.color, {-half.x, half.y}, box, mode};
  // Two counter-clockwise triangles sharing the diagonal from bottom left to top right.
  _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
}

// Draws what has been collected and empties it, keeping the capacity. With nothing collected it
// costs no draw call, as when the first quad is a sprite. Leaves texture unit 1 active.
void UiRenderer::Flush(int texture, RenderStats& stats) {
  if (_vertices.empty()) return;
  glActiveTexture(GL_TEXTURE1);
  const GLuint sprite = _sprites.Texture(texture);
  glBindTexture(GL_TEXTURE_2D, sprite ? sprite : _white->Id());
  UploadStream(GL_ARRAY_BUFFER, *_buffer, _capacity, _vertices.data(), _vertices.size() * sizeof(Vertex));
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
  ++stats.drawCalls;
  _vertices.clear();
}

void UiRenderer::Draw(const std::vector<UiQuad>& quads, Vec2 screen, RenderStats& stats) {
  if (quads.empty()) return;
  UploadAtlasIfChanged();
  glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha is not worn down: 0.5 over an opaque
  // pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _shader->Use();
  glUniform2f(_shader->Uniform("uScreen"), screen.x, screen.y);
  glUniform1i(_shader->Uniform("uAtlas"), 0);
  glUniform1i(_shader->Uniform("uSprite"), 1);
  // Bound after the atlas upload, which binds to whichever unit happens to be active.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _atlas->Id());
  glBindVertexArray(_vao->Id());
  int texture = -1;
  for (const UiQuad& q : quads) {
    // Solids and glyphs do not use the sprite's colour, so they join the current batch. The run
    // solid, glyph, sprite 3, glyph, sprite 5 takes three draw calls: the first two quads, the
    // next two, then the last.
    const int wanted = q.kind == UiQuadKind::Sprite ? q.texture : texture;
    if (wanted != texture) {
      Flush(texture, stats);
      texture = wanted;
    }
    Append(q);
  }
  // The loop flushes only on a change of texture, so the last batch is still waiting here.
  Flush(texture, stats);
  stats.uiQuads += quads.size();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  // Blending is switched off again; depth testing and culling stay disabled for whatever draws
  // next.
  glDisable(GL_BLEND);
}

}  // namespace tf::platform
