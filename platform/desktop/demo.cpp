/*
 * Plays the scenes of the build one after another through a single offscreen renderer and writes
 * the last frame of each as a PNG. Each scene gets its own world, which is attached to the
 * renderer, driven by a script, copied into a picture and detached before it is destroyed. A scene
 * that does not load, play through or save turns the exit status to 1 and the rest still run,
 * while a missing renderer or output folder ends the demo before the first scene.
 */
#include "platform/desktop/demo.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/content_path.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "platform/desktop/real_time_drawing.h"
#include "platform/image/png_file.h"
#include "platform/render/offscreen_renderer.h"

namespace tf::platform {

namespace fs = std::filesystem;

namespace {
// The solution's text, or nothing when the scene has none.
std::optional<std::string> Solution(const std::string& scenePath, std::string& file) {
  // Only the file's stem counts: a scene path ending in "foo.scene" looks for "solutions/foo.txt".
  const std::string stem = fs::path(scenePath).stem().string();
  const auto path = ResolveContentPath("solutions/" + stem + ".txt");
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
  file = *path;
  std::string whyNot;
  auto bytes = ReadFileBytes(*path, whyNot);
  // An unreadable solution is reported here and then counts as none, so the scene is shown idle.
  if (!bytes) std::fprintf(stderr, "tilefall: cannot read %s: %s\n", path->c_str(), whyNot.c_str());
  return bytes;
}

// Plays one scene in real time; false when it could not be played through.
bool PlayScene(World& world, int index, const std::string& scenePath, const DemoOptions& options) {
  auto& scenes = world.GetModule<SceneManager>();
  if (!scenes.LoadNow(index)) {
    std::fprintf(stderr, "tilefall: scene %d (%s) does not load\n", index, scenePath.c_str());
    return false;
  }
  auto& drawing = world.GetModule<RealTimeDrawing>();
  // Started after the load, so the time spent loading does not count as wall time the game has to
  // catch up with.
  drawing.Start(options.clock);
  const float step = world.GetTime().fixedStep;
  std::string file;
  const auto script = Solution(scenePath, file);
  std::string error;
  const std::string idle = fmt::format("wait {}", options.idleSeconds);
  const bool ok = script ? ScriptRunner(world, step).Run(*script, file, error)
                         : ScriptRunner(world, step).Run(idle, "idle", error);
  if (!ok) std::fprintf(stderr, "tilefall: %s\n", error.c_str());
  const char* how = !script ? "shown idle" : ok ? "played through its solution" : "stopped where its solution failed";
  const int64_t drawn = drawing.FramesDrawn();
  fmt::print("tilefall: demo: {} {} ({:.1f} s of play in {:.1f} s, {} of {} frames drawn)\n", scenePath, how,
             drawing.GameSeconds(), drawing.WallSeconds(), drawn, drawn + drawing.FramesDropped());
  return ok;
}

}  // namespace

std::optional<std::string> MakePrivateDemoFolder(std::string& error) {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = ".";
  std::string pattern = (tmp / "tilefall-demo-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so the pattern returned below is the
  // real folder.
  if (!::mkdtemp(pattern.data())) {  // mode 0700, and a name that did not exist
    error = fmt::format("cannot make a folder {}: {}", pattern, std::strerror(errno));
    return std::nullopt;
  }
  return pattern;
}

int RunDemo(const DemoOptions& options) {
  std::string whyNot;
  auto renderer = OffscreenRenderer::Create(options.width, options.height, whyNot);
  if (!renderer) {
    std::fprintf(stderr, "tilefall: the demo cannot draw offscreen: %s\n", whyNot.c_str());
    return 1;
  }
  std::string folder = options.outputFolder;
  if (folder.empty()) {
    const auto made = MakePrivateDemoFolder(whyNot);
    if (!made) {
      std::fprintf(stderr, "tilefall: %s\n", whyNot.c_str());
      return 1;
    }
    folder = *made;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "tilefall: cannot make the folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  int status = 0;
  // This world only supplies the scene list and is gone after the statement; the list is a copy
  // that outlives it.
  const std::vector<std::string> build = World().GetModule<SceneManager>().BuildScenes();
  RgbaImage picture;
  for (size_t i = 0; i < build.size(); ++i) {
    // Every scene in a world of its own, as at the start of a run: nothing the scene before left
    // (a load it asked for, undo points, the registry) reaches it.
    if (options.beforeEachScene) options.beforeEachScene();
    World world;
    renderer->Attach(world, true);
    if (!PlayScene(world, int(i), build[i], options)) status = 1;
    renderer->Picture(world, picture);
    // The renderer outlives each world, so it is detached once the picture is taken and before the
    // world ends with this pass.
    world.GetModule<RenderModule>().SetRenderer(nullptr);
    // The build index keeps the files in order and apart even when two scenes share a stem: index
    // 3 with stem "foo" gives "03-foo.png".
    const fs::path out = fs::path(folder) / fmt::format("{:02}-{}.png", i, fs::path(build[i]).stem().string());
    if (!WritePng(out.string(), picture, whyNot)) {
      std::fprintf(stderr, "tilefall: %s\n", whyNot.c_str());
      status = 1;
    }
    if (world.QuitRequested()) break;
  }
  std::printf("tilefall: the demo's pictures (the last frame of every scene) are in %s\n", folder.c_str());
  return status;
}

}  // namespace tf::platform
