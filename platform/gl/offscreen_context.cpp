#include "platform/gl/offscreen_context.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "platform/gl/gl_api.h"

namespace tf::platform {

namespace {
// libepoxy aborts when it cannot load libEGL, so look for it first.
bool EglLibraryPresent() {
  void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return false;
  dlclose(lib);
  return true;
}

bool WantsEs() {
  const char* v = std::getenv("TILEFALL_GL");
  return v && std::strcmp(v, "es") == 0;
}

// Terminating the display unloads the GL driver. Keep the driver resident instead: loading it
// again costs its whole start-up, and the memory it never gives back should stay its own rather
// than turn into blocks of an unloaded library that nothing can name.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

// One display for the process, shared by its contexts. EGL counts no references, so we count
// the contexts ourselves and terminate the display with the last one: the driver's worker
// threads then end with it rather than running on into the process's exit.
struct SharedDisplayState {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string failure;  // why the display cannot be had; kept so the attempt is made once
  int contexts = 0;
};
SharedDisplayState& Shared() {
  static SharedDisplayState state;
  return state;
}

EGLDisplay SharedDisplay(std::string& whyNot) {
  SharedDisplayState& shared = Shared();
  if (!shared.failure.empty()) {
    whyNot = shared.failure;
    return EGL_NO_DISPLAY;
  }
  if (shared.display != EGL_NO_DISPLAY) return shared.display;
  EGLDisplay d = EGL_NO_DISPLAY;
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") &&
      epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    shared.failure = fmt::format("EGL has no display to draw on (error 0x{:x})", eglGetError());
    whyNot = shared.failure;
    return EGL_NO_DISPLAY;
  }
  KeepGlDriversLoaded();
  shared.display = d;
  return d;
}

void ReleaseSharedDisplay() {
  SharedDisplayState& shared = Shared();
  if (--shared.contexts > 0 || shared.display == EGL_NO_DISPLAY) return;
  eglTerminate(shared.display);
  eglReleaseThread();
  shared.display = EGL_NO_DISPLAY;
}

EGLContext TryContext(EGLDisplay d, bool es) {
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  const EGLint renderable = es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT;
  const EGLint configAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(d, configAttrs, &config, 1, &count) || count < 1) config = nullptr;
  const EGLint desktopAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint esAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  if (!config && !epoxy_has_egl_extension(d, "EGL_KHR_no_config_context")) return EGL_NO_CONTEXT;
  return eglCreateContext(d, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? esAttrs : desktopAttrs);
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& whyNot) {
  if (!EglLibraryPresent()) {
    whyNot = "no EGL library (libEGL.so.1) on this machine";
    return nullptr;
  }
  EGLDisplay d = SharedDisplay(whyNot);
  if (d == EGL_NO_DISPLAY) return nullptr;
  if (!epoxy_has_egl_extension(d, "EGL_KHR_surfaceless_context")) {
    whyNot = "EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context)";
    return nullptr;
  }
  const bool es = WantsEs();
  EGLContext ctx = TryContext(d, es);
  if (ctx == EGL_NO_CONTEXT && !es) ctx = TryContext(d, true);
  if (ctx == EGL_NO_CONTEXT) {
    whyNot = fmt::format("EGL made no OpenGL 3.3 or OpenGL ES 3.0 context (error 0x{:x})", eglGetError());
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> out(new OffscreenContext());
  out->_display = d;
  out->_context = ctx;
  ++Shared().contexts;
  if (!out->MakeCurrent()) {
    whyNot = fmt::format("EGL could not make the context current (error 0x{:x})", eglGetError());
    return nullptr;
  }
  if (!CurrentGlIsUsable(whyNot)) return nullptr;
  return out;
}

bool OffscreenContext::MakeCurrent() {
  return eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(_context)) == EGL_TRUE;
}

OffscreenContext::~OffscreenContext() {
  if (!_context) return;
  auto d = static_cast<EGLDisplay>(_display);
  eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(d, static_cast<EGLContext>(_context));
  ReleaseSharedDisplay();
}

}  // namespace tf::platform
