#pragma once
// Draws a scene's draw list through one camera: a soft backdrop in the camera's clear colour,
// the opaque instances (one instanced draw call per primitive mesh), the blob shadows, the
// see-through instances back to front, then the particles as point sprites. The number of draw
// calls depends on which meshes appear, never on how many objects use them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader.h"
#include "platform/render/camera_view.h"
#include "platform/render/scene_collector.h"

namespace tf::platform {

struct RenderStats {
  int drawCalls = 0;
  size_t instances = 0;
  size_t triangles = 0;  // of the meshes, before the faces turned away are culled
  size_t points = 0;
  size_t uiQuads = 0;
  int fxaaCameras = 0;  // cameras smoothed by FXAA rather than multisampled
};

// The light of a scene, set from the camera so that the two sides of a block that face the
// viewer always differ in shade.
struct Lighting {
  Vec3 towardsLight{0.f, 1.f, 0.f};
  Vec3 towardsViewer{0.f, 0.f, -1.f};
  Vec3 halfway{0.f, 0.707107f, -0.707107f};  // between the two, where the highlight peaks
};
Lighting LightingFor(const CameraView& view);

class SceneRenderer {
 public:
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();

  // Into the bound framebuffer, inside the camera's viewport.
  void Draw(const SceneDrawList& list, const Camera& camera, Vec2 screen, RenderStats& stats);

 private:
  struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertices, indices, instances;
    GLsizei indexCount = 0;
    size_t instanceCapacity = 0;
    bool normalsFollowScale = true;
  };
  SceneRenderer() = default;
  bool Init(std::string& error);
  void InitMesh(GpuMesh& gpu, const MeshData& data);
  void DrawBackdrop(const Camera& camera, RenderStats& stats);
  void UseMeshProgram(const ShaderProgram& program);
  // The cube's bevel is under a pixel wide in this view: a plain box draws the same picture.
  bool BevelBelowAPixel(const Camera& camera) const;
  void DrawInstances(const ShaderProgram& program, int mesh, const std::vector<MeshInstance>& instances, RenderStats& stats);
  void DrawShadows(const std::vector<ShadowBlob>& shadows, RenderStats& stats);
  void DrawPoints(const std::vector<PointSprite>& points, RenderStats& stats);
  void SortBackToFront(const std::vector<MeshInstance>& in, const CameraView& view);

  std::unique_ptr<ShaderProgram> _solid, _seeThrough;  // the meshes of either pass
  std::unique_ptr<ShaderProgram> _shadowShader, _pointShader, _backdropShader;
  std::array<std::unique_ptr<GpuMesh>, kPrimitiveMeshCount> _meshes;
  std::unique_ptr<GpuMesh> _plainBox;
  bool _plainCubes = false;  // this frame's cubes are drawn as _plainBox
  std::unique_ptr<GlVertexArray> _emptyVao, _shadowVao, _pointVao;
  std::unique_ptr<GlBuffer> _shadowCorners, _shadowInstances, _pointBuffer;
  size_t _shadowCapacity = 0, _pointCapacity = 0;
  std::vector<MeshInstance> _sorted;  // scratch for the see-through pass
  CameraView _view;
  Lighting _light;
  GlDialect _dialect = GlDialect::Desktop33;
};

}  // namespace tf::platform
