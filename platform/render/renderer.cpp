#include "platform/render/renderer.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/draw_counters.h"
#include "engine/render/post_process.h"
#include "engine/render/screen_blend.h"

namespace tf::platform {

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->_scene = SceneRenderer::Create(error);
  if (!r->_scene) return nullptr;
  r->_ui = UiRenderer::Create(error);
  if (!r->_ui) return nullptr;
  r->_target = CameraTarget::Create(error);
  if (!r->_target) return nullptr;
  r->_quads.reserve(1024);
  return r;
}

void Renderer::Draw(World& world, const SceneCollector& scene, const SceneDrawList& list, Vec2 size) {
  _stats = RenderStats{};
  GLint screen = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.f, 0.f, 0.f, 1.f);  // the depth clears to its default, 1
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  _cameras.clear();
  if (const CameraList* cameras = world.FindModule<CameraList>()) {
    for (Camera* c : cameras->Cameras()) {
      if (c->IsActiveAndEnabled()) _cameras.push_back(c);
    }
  }
  // Lower depth first; an insertion sort keeps cameras of equal depth in their order.
  for (size_t i = 1; i < _cameras.size(); ++i) {
    Camera* c = _cameras[i];
    size_t j = i;
    for (; j > 0 && _cameras[j - 1]->depth > c->depth; --j) _cameras[j] = _cameras[j - 1];
    _cameras[j] = c;
  }
  for (Camera* c : _cameras) {
    const bool fxaa = WantsFxaa(c->GetObject());
    const bool staged = _target->Begin(size, fxaa);
    _scene->Draw(list, *c, size, _stats);
    if (staged) {
      if (fxaa) _drawn.Collect(list, ViewOf(*c, size), c->orthographic);
      _target->Finish(GLuint(screen), c->PixelRectFor(size), fxaa ? _drawn.Runs() : _nothingDrawn, _stats);
    }
    if (staged && fxaa) ++_stats.fxaaCameras;
    DrawScreenBlend(*c, size);
  }

  // The canvases go onto the screen itself, after the smoothing: text stays sharp.
  _uiBuilder.Build(scene.Canvases(), size, &_ui->Shaper(), &_ui->Sprites(), _quads);
  _ui->Draw(_quads, size, _stats);
}

// A camera's full-screen blend: plain colour over its picture at the pass's alpha, which is
// what mixing the picture with the colour by that alpha gives.
void Renderer::DrawScreenBlend(const Camera& camera, Vec2 size) {
  const ScreenBlendPass* pass = camera.GetObject().GetComponent<ScreenBlendPass>();
  if (!pass || !pass->IsActiveAndEnabled()) return;
  const Color blend = pass->Blend();
  if (blend.a <= 0.f) return;
  _quads.clear();
  UiQuad q;
  q.rect = camera.PixelRectFor(size);
  q.color = blend;
  q.kind = UiQuadKind::Solid;
  _quads.push_back(q);
  _ui->Draw(_quads, size, _stats);
}

RenderModule::RenderModule(World& world) : _world(world), _counters(world.GetModule<DrawCounters>()) {
  world.Subscribe(FramePhase::Render, *this);
}

void RenderModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Render) return;
  _collector.Collect(_world, _list, _world.GetTime().deltaTime);
  if (_drawEveryFrame) Draw();
}

void RenderModule::DrawNow() {
  if (!_renderer) return;
  // Looked at again: objects may have gone since the frame (a scene loaded in between).
  _collector.Collect(_world, _list, 0.f);
  Draw();
}

void RenderModule::Draw() {
  if (!_renderer) return;
  const Vec2 size = _targetSize.x > 0.f ? _targetSize : _world.GetModule<Input>().ScreenSize();
  _renderer->Draw(_world, _collector, _list, size);
  const RenderStats& stats = _renderer->Stats();
  _counters.Report(DrawCounts{stats.drawCalls, stats.instances});
}

}  // namespace tf::platform
