/*
 * Draws a world into a framebuffer without a window and reads the result back as an image. Create
 * builds the context, target and renderer in that order; Attach hooks them to a world; Picture
 * then draws and reads on request.
 */
#include "platform/render/offscreen_renderer.h"

#include "engine/input/input.h"

namespace tf::platform {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& whyNot) {
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  r->_context = OffscreenContext::Create(whyNot);
  if (!r->_context) return nullptr;
  r->_target = RenderTarget::Create(width, height, kSamples, whyNot);
  if (!r->_target) return nullptr;
  r->_renderer = Renderer::Create(whyNot);
  if (!r->_renderer) return nullptr;
  return r;
}

OffscreenRenderer::~OffscreenRenderer() {
  // Deleting GL objects acts on the current context, so this one is made current first; it is null
  // when Create failed at its first step.
  if (_context) _context->MakeCurrent();
  _renderer.reset();
  _target.reset();
}

void OffscreenRenderer::Attach(World& world, bool everyFrame) {
  Input& input = world.GetModule<Input>();
  input.SetScreen(Width(), Height(), input.Dpi());
  RenderModule& module = world.GetModule<RenderModule>();
  module.SetRenderer(_renderer.get());
  module.SetTargetSize(Vec2{float(Width()), float(Height())});
  module.SetDrawEveryFrame(everyFrame);
  _context->MakeCurrent();
  _target->Bind();
}

void OffscreenRenderer::Picture(World& world, RgbaImage& out) {
  _context->MakeCurrent();
  _target->Bind();
  world.GetModule<RenderModule>().DrawNow();
  _target->Read(out);
}

}  // namespace tf::platform
