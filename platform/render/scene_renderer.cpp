/*
 * Draws a collected scene for one camera, using one instanced call per primitive mesh in use. Init
 * builds the programs, uploads the meshes and records the vertex layouts once; after that only the
 * instance, shadow and point buffers change. Draw first works out the view, the light and the
 * choice of cube, which its helpers read from members, so they cannot run before it. It then goes
 * through solid meshes, backdrop, shadows, see-through meshes and points, an order the depth and
 * blend states depend on.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace tf::platform {

namespace {
// The light on a surface point. Light and viewer are far away (the level cameras are
// orthographic), so it depends on the unit normal alone.
// The powers of the highlight and the rim are taken by squaring (x^40 = x^32 x^8), which is
// the same curve as pow without its logarithm and exponential in every pixel.
constexpr const char* kShade = R"(
uniform vec3 uTowardsLight;
uniform vec3 uTowardsViewer;
uniform vec3 uHalfway;
vec3 Shade(vec3 n, vec3 albedo) {
  vec3 sky = vec3(0.62, 0.66, 0.76);
  vec3 ground = vec3(0.30, 0.27, 0.30);
  vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
  float diffuse = max(dot(n, uTowardsLight), 0.0);
  float s = max(dot(n, uHalfway), 0.0);
  float s2 = s * s;
  float s8 = s2 * s2;
  s8 *= s8;
  float s32 = s8 * s8;
  s32 *= s32;
  float spec = s32 * s8 * 0.12;
  float r = 1.0 - max(dot(n, uTowardsViewer), 0.0);
  r *= r;
  float rim = r * r * 0.08;
  return albedo * (ambient * 0.62 + diffuse * vec3(0.62, 0.6, 0.55)) + vec3(spec + rim);
}
vec3 UnitNormal(vec3 v) {
  float len = length(v);
  return len > 1e-6 ? v / len : vec3(0.0, 1.0, 0.0);
}
)";

// Two programs: SEE_THROUGH carries what the see-through pass needs (the beam picture, faces
// seen from behind); the solid pass, culled and unblended, needs neither. The colour is the
// instance's, the same at every vertex, so it is not interpolated.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aBevel;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aShape;
layout(location = 9) in vec4 aPattern;
uniform mat4 uViewProjection;
uniform float uNormalsFollowScale;
out vec3 vNormal;
flat out vec4 vColor;
#ifdef SEE_THROUGH
out vec2 vBeam;
#endif
void main() {
  // One division for the three axes, shared by the bevel, the rotation and the normal.
  vec3 perScale = 1.0 / max(aShape.xyz, vec3(1e-4));
  vec3 local = aPosition + aBevel * (aShape.w * perScale);
  vec4 world = aModel0 * local.x + aModel1 * local.y + aModel2 * local.z + aModel3;
  vec3 n = mix(aNormal, aNormal * perScale, uNormalsFollowScale) * perScale;
  vNormal = aModel0.xyz * n.x + aModel1.xyz * n.y + aModel2.xyz * n.z;
  vColor = aColor;
#ifdef SEE_THROUGH
  // The "beam" picture: x is the height up the mesh (0 to 1), y the fall-off (0: no picture).
  vBeam = aPattern.z > 0.5 ? vec2(clamp(aPosition.y / (2.0 * aPattern.w) + 0.5, 0.0, 1.0), 8.0 / max(aPattern.y, 1e-3))
                           : vec2(0.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// On a face seen from behind, the normal is turned to the viewer so that the inside of a
// see-through surface is lit too; one that already points that way is left alone. The beam's alpha
// is (1 - height) raised to 8 / tiling.y: halfway up, a tiling of 8 leaves 0.5 of the alpha and a
// tiling of 2 leaves 0.5^4, about 0.06.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
flat in vec4 vColor;
#ifdef SEE_THROUGH
in vec2 vBeam;
#endif
out vec4 fragColor;
void main() {
  vec3 n = UnitNormal(vNormal);
#ifdef SEE_THROUGH
  if (!gl_FrontFacing && dot(n, uTowardsViewer) < 0.0) n = -n;
  // Light fading from the bottom up, reaching higher as the texture tiling grows.
  float alpha = vBeam.y > 0.0 ? vColor.a * pow(1.0 - vBeam.x, vBeam.y) : vColor.a;
#else
  float alpha = vColor.a;
#endif
  fragColor = vec4(Shade(n, vColor.rgb), alpha);
}
)";

// The corners spread along world x and z, so a blob lies flat whatever the camera's angle. aBlob
// holds the centre in xyz and the radius in w.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
  vCorner = aCorner;
  vAlpha = aAlpha;
  vec3 p = aBlob.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aBlob.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Full strength out to 0.3 of the radius, half at 0.65 and nothing from 1 outwards, so the corners
// of the square never show.
constexpr const char* kShadowFragment = R"(
in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  fragColor = vec4(0.05, 0.04, 0.08, vAlpha * (1.0 - smoothstep(0.3, 1.0, d)));
}
)";

// Dividing by the clip-space w shrinks points with distance in a perspective view; in an
// orthographic one w is 1 and changes nothing. A point of size 0.2 at 100 pixels per unit is 20
// pixels wide at w = 1 and 5 at w = 4. It never falls below one pixel.
constexpr const char* kPointVertex = R"(
layout(location = 0) in vec4 aPoint;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPoint.xyz, 1.0);
  gl_PointSize = max(1.0, aPoint.w * uPixelsPerUnit / max(gl_Position.w, 1e-4));
}
)";

// Doubling the distance from the centre makes d reach 1 at the middle of each side, where the
// alpha has faded to 0, so the square point looks round.
constexpr const char* kPointFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.4, 1.0, d)));
}
)";

// A triangle that covers the viewport, made from the vertex number alone, at the far end of
// the depth range.
constexpr const char* kBackdropVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A vertical gradient, darkened towards the edges: the factor is 1 in the centre, 0.91 at the
// middle of a side and 0.82 in a corner, where the dot product is 0.5.
constexpr const char* kBackdropFragment = R"(
in vec2 vUv;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
  vec3 top = uColor * 1.12 + vec3(0.05);
  vec3 bottom = uColor * 0.72;
  vec3 c = mix(bottom, top, vUv.y);
  float vignette = 1.0 - 0.18 * dot(vUv - 0.5, vUv - 0.5) * 2.0;
  fragColor = vec4(c * vignette, 1.0);
}
)";

// Writes into the bound vertex array and captures the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound before the call. A divisor of 0 steps the attribute per vertex, 1 per instance.
void FloatAttribute(GLuint location, int size, size_t stride, size_t offset, GLuint divisor) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, divisor);
}

// glUniform calls act on the program in use, so call Use on `p` first. glm stores matrices by
// column as GL expects, hence no transpose.
void SetViewProjection(const ShaderProgram& p, const Mat4& m) {
  glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(m));
}

// The defines go in front of both stages because vBeam must be declared in both or in neither.
// kShade comes before the fragment body, which calls its functions.
std::unique_ptr<ShaderProgram> BuildMeshProgram(const char* name, const char* defines, std::string& error) {
  return ShaderProgram::Build(name, std::string(defines) + kMeshVertex, std::string(defines) + kShade + kMeshFragment, error);
}
}  // namespace

// The light turns with the camera, so shading looks alike from every side. Only the horizontal
// parts of the view's axes are used. Looking straight down leaves no horizontal forward, and
// normalising it would divide by zero, hence the fixed fallbacks. For forward (0, 0, 1) and right
// (1, 0, 0) the light direction is about (-0.43, 0.85, -0.30).
Lighting LightingFor(const CameraView& view) {
  Vec3 ahead{view.forward.x, 0.f, view.forward.z};
  Vec3 side{view.right.x, 0.f, view.right.z};
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3{0.f, 0.f, 1.f};
  side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3{1.f, 0.f, 0.f};
  Lighting l;
  // High above, behind the viewer and to the left.
  l.towardsLight = glm::normalize(-ahead * 0.35f - side * 0.5f + Vec3{0.f, 1.f, 0.f});
  l.towardsViewer = -view.forward;
  // With light and viewer both taken as far away, one halfway vector serves the whole picture and
  // is worked out here rather than per pixel.
  l.halfway = glm::normalize(l.towardsLight + l.towardsViewer);
  return l;
}

// Needs a current GL context, as Init creates GL objects at once. On failure the partly built
// renderer is destroyed and `error` comes from the program that did not build.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  if (!r->Init(error)) return nullptr;
  return r;
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
  _dialect = CurrentGlDialect();
  // Each program is built only if the one before it succeeded, so the first failure ends the chain
  // with its message intact, and testing the last pointer covers them all.
  _solid = BuildMeshProgram("mesh", "", error);
  _seeThrough = _solid ? BuildMeshProgram("see-through mesh", "#define SEE_THROUGH\n", error) : nullptr;
  _shadowShader = _seeThrough ? ShaderProgram::Build("shadow", kShadowVertex, kShadowFragment, error) : nullptr;
  _pointShader = _shadowShader ? ShaderProgram::Build("points", kPointVertex, kPointFragment, error) : nullptr;
  _backdropShader = _pointShader ? ShaderProgram::Build("backdrop", kBackdropVertex, kBackdropFragment, error) : nullptr;
  if (!_backdropShader) return false;
  // The loop index is the PrimitiveMesh value, so _meshes lines up with the draw list's arrays,
  // which are filled by the same index.
  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    _meshes[size_t(i)] = std::make_unique<GpuMesh>();
    InitMesh(*_meshes[size_t(i)], BuildPrimitive(static_cast<PrimitiveMesh>(i)));
  }
  _plainBox = std::make_unique<GpuMesh>();
  InitMesh(*_plainBox, BuildPlainBox());
  // The backdrop reads no attributes, but a core profile still refuses to draw without a vertex
  // array bound.
  _emptyVao = std::make_unique<GlVertexArray>();

  _shadowVao = std::make_unique<GlVertexArray>();
  _shadowCorners = std::make_unique<GlBuffer>();
  _shadowInstances = std::make_unique<GlBuffer>();
  glBindVertexArray(_shadowVao->Id());
  // Two triangles that make up the square from -1 to 1, the range in which the shadow shader
  // measures its fade.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, _shadowCorners->Id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  FloatAttribute(0, 2, 2 * sizeof(float), 0, 0);
  glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances->Id());
  // Four floats starting at `centre` take in `radius` as well, so that field must stay directly
  // behind it in ShadowBlob.
  FloatAttribute(1, 4, sizeof(ShadowBlob), offsetof(ShadowBlob, centre), 1);
  FloatAttribute(2, 1, sizeof(ShadowBlob), offsetof(ShadowBlob, alpha), 1);

  _pointVao = std::make_unique<GlVertexArray>();
  _pointBuffer = std::make_unique<GlBuffer>();
  glBindVertexArray(_pointVao->Id());
  glBindBuffer(GL_ARRAY_BUFFER, _pointBuffer->Id());
  // Divisor 0, since each sprite is one vertex of a GL_POINTS draw and not an instance. The fourth
  // float read is the one that follows the position, and the shader uses it as the size.
  FloatAttribute(0, 4, sizeof(PointSprite), offsetof(PointSprite, position), 0);
  FloatAttribute(1, 4, sizeof(PointSprite), offsetof(PointSprite, color), 0);
  glBindVertexArray(0);
  return true;
}

// Records one vertex array per mesh that mixes per-vertex data with per-instance data. The
// instance buffer is still empty here; the attributes refer to the buffer object, so DrawInstances
// can fill it later without setting the layout again.
void SceneRenderer::InitMesh(GpuMesh& gpu, const MeshData& data) {
  gpu.indexCount = GLsizei(data.indices.size());
  gpu.normalsFollowScale = data.normalsFollowScale;
  glBindVertexArray(gpu.vao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
  FloatAttribute(2, 3, sizeof(MeshVertex), offsetof(MeshVertex, bevel), 0);
  // This binding is stored in the vertex array itself, so it has to happen while that array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instances.Id());
  // A mat4 attribute takes four locations, one per column. Column 3, the translation, lands at
  // location 6, 48 bytes into the matrix.
  for (GLuint c = 0; c < 4; ++c) FloatAttribute(3 + c, 4, sizeof(MeshInstance), offsetof(MeshInstance, model) + c * sizeof(Vec4), 1);
  FloatAttribute(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), 1);
  FloatAttribute(8, 4, sizeof(MeshInstance), offsetof(MeshInstance, shape), 1);
  FloatAttribute(9, 4, sizeof(MeshInstance), offsetof(MeshInstance, pattern), 1);
  glBindVertexArray(0);
}

// Draws one camera's picture into its viewport of the bound framebuffer. Expects depth writes to
// be on at entry, since glClear obeys the depth mask, and leaves them on at the end.
void SceneRenderer::Draw(const SceneDrawList& list, const Camera& camera, Vec2 screen, RenderStats& stats) {
  _view = ViewOf(camera, screen);
  const Rect& vp = _view.viewport;
  // A viewport under one pixel wide or high has nothing to show; returning here leaves the GL
  // state untouched.
  if (vp.width < 1.f || vp.height < 1.f) return;
  glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  // glClear ignores the viewport; the scissor keeps it inside this camera's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  glDisable(GL_CULL_FACE);
  // Each camera starts with fresh depth, so it draws over earlier ones wherever they overlap.
  // Colour needs no clear, because the backdrop fills what the solid meshes leave open.
  glClear(GL_DEPTH_BUFFER_BIT);

  _light = LightingFor(_view);
  _plainCubes = BevelBelowAPixel(camera);
  glEnable(GL_DEPTH_TEST);
  // The backdrop lies at depth 1, the same as the cleared value. GL_LESS would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The primitive meshes are closed and wound clockwise: the faces turned away are never seen
  // through an opaque one, so the rasteriser skips them.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (int m = 0; m < kPrimitiveMeshCount; ++m) DrawInstances(*_solid, m, list.opaque[size_t(m)], stats);
  // Has to be off from here on: the backdrop's triangle runs counter-clockwise and would be culled
  // as a back face, and see-through meshes show their far sides. The clockwise front face stays
  // set, as the see-through shader reads gl_FrontFacing.
  glDisable(GL_CULL_FACE);
  DrawBackdrop(camera, stats);

  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by solid ones, but write no depth, so they cannot cut each
  // other out.
  glDepthMask(GL_FALSE);
  DrawShadows(list.shadows, stats);
  for (int m = 0; m < kPrimitiveMeshCount; ++m) {
    // The order holds within one mesh kind; different kinds blend in the order of their index.
    SortBackToFront(list.transparent[size_t(m)], _view);
    DrawInstances(*_seeThrough, m, _sorted, stats);
  }
  DrawPoints(list.points, stats);

  // The next camera's depth clear needs the mask on, and the scissor would crop whatever is drawn
  // next to this viewport.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// After the solid meshes, behind them: the depth test leaves out the pixels they cover before
// they are shaded, so the backdrop is worked out only where it shows.
void SceneRenderer::DrawBackdrop(const Camera& camera, RenderStats& stats) {
  glDepthMask(GL_FALSE);
  _backdropShader->Use();
  glUniform3f(_backdropShader->Uniform("uColor"), camera.clearColor.r, camera.clearColor.g, camera.clearColor.b);
  glBindVertexArray(_emptyVao->Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Only an orthographic view has one scale for the whole picture; no instance's bevel is wider
// than the collector's largest.
bool SceneRenderer::BevelBelowAPixel(const Camera& camera) const {
  // With the widest bevel at 0.06, a view of 16 pixels per unit gives 0.96 and uses plain cubes,
  // while 17 gives 1.02 and keeps the bevel.
  const float widest = std::max(SceneCollector::kBevelRadius, SceneCollector::kFigureBevel);
  return camera.orthographic && widest * _view.pixelsPerUnit < 1.f;
}

// Uniforms belong to a program, so the solid and see-through ones each need the view and the light
// set, and again for every camera.
void SceneRenderer::UseMeshProgram(const ShaderProgram& program) {
  program.Use();
  SetViewProjection(program, _view.viewProjection);
  glUniform3fv(program.Uniform("uTowardsLight"), 1, glm::value_ptr(_light.towardsLight));
  glUniform3fv(program.Uniform("uTowardsViewer"), 1, glm::value_ptr(_light.towardsViewer));
  glUniform3fv(program.Uniform("uHalfway"), 1, glm::value_ptr(_light.halfway));
}

// Draws all instances of one mesh in a single call. An empty list returns before any state
// changes, so unused meshes cost no draw call.
void SceneRenderer::DrawInstances(const ShaderProgram& program, int mesh, const std::vector<MeshInstance>& instances,
                                  RenderStats& stats) {
  if (instances.empty()) return;
  UseMeshProgram(program);
  // Only the cube's slot is swapped. The plain box goes through the same InitMesh layout, so the
  // instance data fits either one.
  GpuMesh& gpu = _plainCubes && mesh == MeshIndex(PrimitiveMesh::Cube) ? *_plainBox : *_meshes[size_t(mesh)];
  glBindVertexArray(gpu.vao.Id());
  UploadStream(GL_ARRAY_BUFFER, gpu.instances, gpu.instanceCapacity, instances.data(), instances.size() * sizeof(MeshInstance));
  glUniform1f(program.Uniform("uNormalsFollowScale"), gpu.normalsFollowScale ? 1.f : 0.f);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(instances.size()));
  ++stats.drawCalls;
  stats.instances += instances.size();
  // Three indices make a triangle: 100 plain boxes count 12 * 100 = 1200, the same cubes with
  // bevels 4400.
  stats.triangles += size_t(gpu.indexCount / 3) * instances.size();
}

// One call draws every blob, with six corner vertices per instance. Shadows add to the draw calls
// but not to the instance count.
void SceneRenderer::DrawShadows(const std::vector<ShadowBlob>& shadows, RenderStats& stats) {
  if (shadows.empty()) return;
  _shadowShader->Use();
  SetViewProjection(*_shadowShader, _view.viewProjection);
  glBindVertexArray(_shadowVao->Id());
  UploadStream(GL_ARRAY_BUFFER, *_shadowInstances, _shadowCapacity, shadows.data(), shadows.size() * sizeof(ShadowBlob));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadows.size()));
  ++stats.drawCalls;
}

void SceneRenderer::DrawPoints(const std::vector<PointSprite>& points, RenderStats& stats) {
  if (points.empty()) return;
  // Desktop GL takes the point size from the shader only when asked; ES always does.
  if (_dialect == GlDialect::Desktop33) glEnable(GL_PROGRAM_POINT_SIZE);
  _pointShader->Use();
  SetViewProjection(*_pointShader, _view.viewProjection);
  // Must come from the current view, because the shader turns world sizes into pixels with it.
  glUniform1f(_pointShader->Uniform("uPixelsPerUnit"), _view.pixelsPerUnit);
  glBindVertexArray(_pointVao->Id());
  UploadStream(GL_ARRAY_BUFFER, *_pointBuffer, _pointCapacity, points.data(), points.size() * sizeof(PointSprite));
  glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
  ++stats.drawCalls;
  stats.points += points.size();
}

// Copies into _sorted because the draw list is const and is shared by all cameras, each with its
// own order. The key is the distance of the instance's origin along the view direction: for an eye
// at the origin looking along +z, an instance at z = 5 comes before one at z = 2. The result lasts
// until the next call.
void SceneRenderer::SortBackToFront(const std::vector<MeshInstance>& in, const CameraView& view) {
  _sorted.assign(in.begin(), in.end());
  const Vec3 eye = view.position, ahead = view.forward;
  std::sort(_sorted.begin(), _sorted.end(), [&](const MeshInstance& a, const MeshInstance& b) {
    return glm::dot(Vec3(a.model[3]) - eye, ahead) > glm::dot(Vec3(b.model[3]) - eye, ahead);
  });
}

}  // namespace tf::platform
