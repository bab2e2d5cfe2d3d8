#pragma once
// The front end's picture of a world: every enabled camera in depth order (the area outside
// their viewports stays black, which letterboxes a 9:16 view on a wider screen), each smoothed
// by FXAA or multisampling as it asks (camera_target.h), then the canvases over the whole screen.
//
// RenderModule is the world's link to it: in the frame's render phase it collects the scene
// and moves the particles on (always, so that a picture taken later shows the same state as a
// window would) and, when a renderer is attached, draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_counters.h"
#include "platform/render/camera_target.h"
#include "platform/render/drawn_region.h"
#include "platform/render/scene_collector.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_renderer.h"

namespace tf::platform {

class Renderer {
 public:
  // Needs a current GL context; null with the reason when the shaders do not build.
  static std::unique_ptr<Renderer> Create(std::string& error);

  // Into the bound framebuffer, `size` pixels.
  void Draw(World& world, const SceneCollector& scene, const SceneDrawList& list, Vec2 size);
  const RenderStats& Stats() const { return _stats; }
  UiRenderer& Ui() { return *_ui; }

 private:
  Renderer() = default;
  void DrawScreenBlend(const Camera& camera, Vec2 size);
  std::unique_ptr<SceneRenderer> _scene;
  std::unique_ptr<UiRenderer> _ui;
  std::unique_ptr<CameraTarget> _target;
  DrawnRegion _drawn;  // of the camera being smoothed by FXAA
  const std::vector<Rect> _nothingDrawn{};  // for a multisampled camera
  UiDrawListBuilder _uiBuilder;
  std::vector<UiQuad> _quads;
  std::vector<Camera*> _cameras;
  RenderStats _stats;
};

class RenderModule final : public WorldModule {
 public:
  explicit RenderModule(World& world);

  // Null keeps collecting without drawing.
  void SetRenderer(Renderer* renderer) { _renderer = renderer; }
  // Draws in every render phase (a window); off, only DrawNow draws (a picture at the end).
  void SetDrawEveryFrame(bool on) { _drawEveryFrame = on; }
  // The framebuffer size to draw at; the world's screen size when not set.
  void SetTargetSize(Vec2 size) { _targetSize = size; }

  void DrawNow();
  const SceneCollector& Scene() const { return _collector; }
  const SceneDrawList& DrawList() const { return _list; }

  void OnPhase(FramePhase phase) override;

 private:
  void Draw();

  World& _world;
  DrawCounters& _counters;
  Renderer* _renderer = nullptr;
  bool _drawEveryFrame = true;
  Vec2 _targetSize{0.f};
  SceneCollector _collector;
  SceneDrawList _list;
};

}  // namespace tf::platform
