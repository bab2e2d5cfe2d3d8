// The subcommands check (content) and run (headless script), and the set-up every command shares.
// play and shot live in frontend.cpp (the desktop program) and hand_over.cpp (the headless one).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>

#include "app/cli.h"
#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_check.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/data/state_dump.h"

#include "engine/net/service_settings.h"
#include "engine/store/embedded_database.h"
#include "engine/store/rest_database.h"
#include "engine/store/memory_store.h"
#include "engine/store/realtime_database.h"
#include "engine/store/store.h"
#include "game/flow/process_state.h"
#include "game/services/file_analytics_service.h"
#include "game/services/http_analytics_service.h"
#include "game/presentation/object_swapper.h"

namespace tf::app {

namespace fs = std::filesystem;

// --content, else TILEFALL_CONTENT, else "content" in the working folder; when none of these was
// given and the working folder has no content, the game's own folder from the build, so that the
// executable plays wherever it is started from.
void UseContent(const CliOptions& options) {
  if (options.content) return SetContentRoot(*options.content);
  const char* env = std::getenv("TILEFALL_CONTENT");
  std::error_code ec;
  if ((env && *env) || fs::is_directory(ContentRoot(), ec)) return;
  if (fs::is_directory(TILEFALL_BUILT_CONTENT, ec)) SetContentRoot(TILEFALL_BUILT_CONTENT);
}

// The player's store for the game; a headless run keeps its writes in memory unless a store file
// is named, so that runs repeat exactly and never touch the player's progress.
void UseStore(const CliOptions& options, bool headless) {
  if (headless && !options.store) {
    Store::SetCurrent(std::make_unique<MemoryStore>());
    Database::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    return;
  }
  const std::string path = DefaultStorePath(StoreOverride(options));
  Store::SetCurrent(OpenStore(path));
  UseServices(Store::Current().IsPersistent() ? path : std::string());
}

namespace {
// The ratings' database: the server at the settings' address when one is set, else the embedded
// one in its own file beside the store (in memory when the store is), so that rating works
// offline.
void UseDatabase(const ServiceSettings& settings, const std::string& storePath) {
  if (!settings.databaseUrl.empty()) {
    std::string reason;
    auto remote = RestDatabase::Create(settings.databaseUrl, settings.databaseToken, MakeHttpTransport(), reason);
    if (remote) {
      Log::InfoF("Ratings go to the realtime database at {}", remote->Describe());
      Database::SetCurrent(std::move(remote));
      return;
    }
    Log::ErrorF("The database address from the settings cannot be used: {}; ratings stay on this device", reason);
  }
  if (storePath.empty()) {
    Database::SetCurrent(nullptr);
    return;
  }
  std::string file = EmbeddedDatabase::PathBesideStore(storePath), reason;
  auto db = EmbeddedDatabase::Open(file, reason);
  if (!db) Log::ErrorF("Cannot open the ratings database {}: {}; ratings stay in memory this run", file, reason);
  Database::SetCurrent(std::move(db));
}

// Analytics events go to the collector address when one is set, else to a file beside the store,
// or nowhere when the player turned them off.
void UseAnalytics(const ServiceSettings& settings, const std::string& storePath) {
  if (!settings.analytics) {
    Log::Info("Analytics is off (settings): no events are recorded");
    AnalyticsService::SetCurrent(std::make_unique<DisabledAnalyticsService>());
  } else if (!settings.analyticsUrl.empty()) {
    std::string reason;
    auto remote = HttpAnalyticsService::Create(settings.analyticsUrl, MakeHttpTransport(), reason);
    if (remote) {
      AnalyticsService::SetCurrent(std::move(remote));
      return;
    }
    Log::ErrorF("The analytics address from the settings cannot be used: {}; events stay on this device", reason);
    AnalyticsService::SetCurrent(nullptr);
  } else if (storePath.empty()) {
    AnalyticsService::SetCurrent(nullptr);
  } else {
    AnalyticsService::SetCurrent(
        std::make_unique<FileAnalyticsService>((fs::path(storePath).parent_path() / "analytics.jsonl").string()));
  }
}
}  // namespace

void UseServices(const std::string& storePath) {
  ServiceSettings settings = ServiceSettings::Load();
  UseDatabase(settings, storePath);
  UseAnalytics(settings, storePath);
}

void CloseStore() {
  AnalyticsService::SetCurrent(nullptr);
  Database::SetCurrent(nullptr);
  Store::SetCurrent(nullptr);
}

bool LoadProject() {
  std::error_code ec;
  if (!fs::is_directory(ContentRoot(), ec)) {
    std::fprintf(stderr, "tilefall: no content folder '%s' (name one with --content DIR or TILEFALL_CONTENT)\n",
                 ContentRoot().c_str());
    return false;
  }
  ContentErrors errors;
  if (LoadProjectFromContent(errors)) return true;
  for (const auto& line : errors.Lines()) PrintLine(stderr, line);
  return false;
}

// The whole text, NUL bytes included (printf would stop at the first).
void PrintLine(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

namespace {
// A content path for a file under the content folder, so that its build index is known.
std::optional<std::string> ContentRelative(const std::string& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(ContentRoot(), ec);
  const fs::path file = fs::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  const fs::path rel = file.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return rel.generic_string();
}

// The build index of a scene named as the build names it ("Level8" for "scenes/Level8.json").
std::optional<int> BuildIndexOfName(SceneManager& scenes, const std::string& name) {
  const auto& build = scenes.BuildScenes();
  for (size_t i = 0; i < build.size(); ++i) {
    if (fs::path(build[i]).stem().string() == name) return static_cast<int>(i);
  }
  return std::nullopt;
}
}  // namespace

bool LoadFirstScene(SceneManager& scenes, const std::string& scene) {
  if (const auto index = ScriptInt(scene)) {
    if (*index < 0 || *index > INT32_MAX) {
      std::fprintf(stderr, "tilefall: no scene %s in the build (it has %d scenes, from index 0)\n", scene.c_str(),
                   scenes.SceneCount());
      return false;
    }
    return scenes.LoadNow(static_cast<int>(*index));
  }
  std::error_code ec;
  if (!fs::exists(scene, ec)) {
    if (const auto index = BuildIndexOfName(scenes, scene)) return scenes.LoadNow(*index);
  }
  if (const auto rel = ContentRelative(scene); rel && ResolveContentPath(*rel)) return scenes.LoadFileNow(*rel);
  // Not a file here: a content path such as "scenes/Level1.json".
  if (!fs::exists(scene, ec)) {
    const auto resolved = ResolveContentPath(scene);
    if (resolved && fs::exists(*resolved, ec)) return scenes.LoadFileNow(scene);
  }
  // A scene outside the content folder (the command line names it; its prefabs and assets
  // still come from the content folder).
  std::string whyNot;
  const auto bytes = ReadFileBytes(scene, whyNot);
  if (!bytes) {
    std::fprintf(stderr, "tilefall: cannot read scene '%s': %s (give a build index, a scene name of the build or a scene file)\n",
                 scene.c_str(), whyNot.c_str());
    return false;
  }
  return scenes.LoadTextNow(*bytes, scene);
}

bool ParseScene(const CliOptions& options, int& scene) {
  scene = 0;
  if (!options.scene) return true;
  const auto n = ScriptInt(*options.scene);
  if (!n || *n < 0 || *n > INT32_MAX) {
    std::fprintf(stderr, "tilefall: --scene '%s' is not a build index\n", options.scene->c_str());
    return false;
  }
  scene = int(*n);
  return true;
}

int Check(const CliOptions& options) {
  UseContent(options);
  if (!options.positional.empty()) SetContentRoot(options.positional.front());
  std::error_code ec;
  if (!fs::is_directory(ContentRoot(), ec)) {
    std::printf("%s: -: -: no such content folder\n", ContentRoot().c_str());
    return 1;
  }
  ContentErrors errors;
  const size_t files = CheckContent(errors);
  for (const auto& line : errors.Lines()) PrintLine(stdout, line);
  if (!errors.Empty()) return 1;
  std::printf("tilefall check: %zu files, no problems\n", files);
  return 0;
}

namespace {
// The console log with the number of the frame each line was written in ("[frame 42] ..."), so
// that a level designer can line the log up with the script and the state documents.
class FrameStampedConsole final : public LogSink {
 public:
  explicit FrameStampedConsole(const World& world) : _world(world) {}
  void Write(LogLevel level, std::string_view line) override {
    _console.Write(level, "[frame " + std::to_string(_world.GetTime().frameCount) + "] " + std::string(line));
  }

 private:
  const World& _world;
  ConsoleSink _console;
};

// Puts the stamped console in place of the plain one for the life of a run's world.
class FramesInLog {
 public:
  FramesInLog(const World& world, bool on) : _on(on) {
    if (!_on) return;
    Log::ClearSinks();
    Log::AddSink(std::make_shared<FrameStampedConsole>(world));
  }
  ~FramesInLog() {
    if (_on) Log::ResetToConsole();
  }
  FramesInLog(const FramesInLog&) = delete;
  FramesInLog& operator=(const FramesInLog&) = delete;

 private:
  bool _on;
};
}  // namespace

int Run(const CliOptions& options) {
  if (options.positional.size() != 1 || !options.script) {
    std::fputs("usage: tilefall run SCENE --script FILE [--state] [--dt SECONDS] [--frames-in-log]\n", stderr);
    return 2;
  }
  float dt = 1.f / 60.f;
  if (options.dt) {
    // The step is kept as a float: a number that is positive only as a double would stop time.
    const auto v = ScriptNumber(*options.dt);
    const float step = v ? static_cast<float>(*v) : 0.f;
    if (!v || !(step >= std::numeric_limits<float>::min()) || step > 10.f) {
      std::fprintf(stderr, "tilefall: --dt '%s' is not a step in seconds (more than 0, at most 10)\n", options.dt->c_str());
      return 2;
    }
    dt = step;
  }
  UseContent(options);
  std::string whyNot;
  const auto script = ReadFileBytes(*options.script, whyNot);
  if (!script) {
    std::fprintf(stderr, "tilefall: cannot read script '%s': %s\n", options.script->c_str(), whyNot.c_str());
    return 1;
  }
  if (!LoadProject()) return 1;
  UseStore(options, true);
  int status = 0;
  const size_t problemsBefore = ContentProblems::Count();
  {
    ResetProcessState();
    World world;
    world.GetTime().fixedStep = dt;
    const FramesInLog stamps(world, options.framesInLog);
    auto& scenes = world.GetModule<SceneManager>();
    if (!LoadFirstScene(scenes, options.positional.front())) {
      status = 1;
    } else {
      std::string error;
      if (!ScriptRunner(world, dt).Run(*script, *options.script, error)) {
        PrintLine(stderr, error);
        status = 1;
      }
      if (options.state) {
        const std::string state = WorldStateText(world);
        std::fwrite(state.data(), 1, state.size(), stdout);
      }
    }
  }
  // Problems the game met on the way (a scene that did not load, a broken controller) were
  // logged as they happened; the run still fails for them.
  if (const size_t met = ContentProblems::Count() - problemsBefore; met > 0 && status == 0) {
    std::fprintf(stderr, "tilefall: the run met %zu content problem(s), logged above\n", met);
    status = 1;
  }
  CloseStore();
  return status;
}

// tilefall swap SCENE TEMPLATE REPLACEMENT: the scene file (a path, or a name under scenes/)
// gets REPLACEMENT instances in place of the objects named after TEMPLATE. The file is written
// (through a temporary one beside it) only when it read cleanly, the replacement prefab exists
// and something was swapped.
int Swap(const CliOptions& options) {
  if (options.positional.size() != 3) {
    std::fprintf(stderr, "tilefall: swap needs SCENE TEMPLATE REPLACEMENT\n");
    return 2;
  }
  UseContent(options);
  const std::string& scene = options.positional[0];
  std::string path = scene;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    const auto resolved = ResolveContentPath("scenes/" + scene + ".json");
    path = resolved ? *resolved : scene;
  }
  const auto prefab = ResolveContentPath("prefabs/" + options.positional[2] + ".json");
  if (!prefab || !fs::is_regular_file(*prefab, ec)) {
    std::fprintf(stderr, "tilefall: swap: there is no prefab '%s' (prefabs/%s.json); %s is left as it is\n",
                 options.positional[2].c_str(), options.positional[2].c_str(), path.c_str());
    return 1;
  }
  std::string whyNot;
  const auto bytes = ReadFileBytes(path, whyNot);
  if (!bytes) {
    std::fprintf(stderr, "tilefall: swap: cannot read %s: %s\n", path.c_str(), whyNot.c_str());
    return 1;
  }
  ContentErrors errors;
  if (!ParseContentJson(*bytes, path, errors)) {
    for (const auto& line : errors.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  ObjectSwapper::Json json = ObjectSwapper::Json::parse(*bytes);  // keeps the file's key order
  ObjectSwapper swapper;
  swapper.swappedObjectTemplate = options.positional[1];
  swapper.replacementTemplate = options.positional[2];
  const int swapped = swapper.SwapButton(json);
  if (swapped == 0) {
    std::printf("tilefall: swap: no object of %s has '%s' in its name; nothing written\n", path.c_str(),
                options.positional[1].c_str());
    return 0;
  }
  const std::string temp = path + ".swap";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << json.dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "tilefall: swap: cannot write %s; %s is left as it is\n", temp.c_str(), path.c_str());
      fs::remove(temp, ec);
      return 1;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "tilefall: swap: cannot replace %s: %s\n", path.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  std::printf("tilefall: swap: %d object(s) of %s are now %s\n", swapped, path.c_str(), options.positional[2].c_str());
  return 0;
}

}  // namespace tf::app
