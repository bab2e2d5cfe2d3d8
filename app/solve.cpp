// tilefall solve: a shortest solution of a level, found on the real simulation, and with
// --dead-ends the level's dead-end states for the in-game notice.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/cli.h"
#include "app/forked_expansion.h"
#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "game/flow/process_state.h"
#include "game/solver/dead_end_table.h"
#include "game/solver/level_run.h"
#include "game/solver/level_search.h"

namespace tf::app {

namespace fs = std::filesystem;

namespace {

// The build index and scene name of a level named by index or by its scene name ("Level8").
bool FindLevel(const std::string& name, int& index, std::string& stem) {
  // The world made here serves this lookup alone and is gone on return; the search is later given
  // just the index.
  ResetProcessState();
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  const auto& build = scenes.BuildScenes();
  for (size_t i = 0; i < build.size(); ++i) {
    const std::string s = fs::path(build[i]).stem().string();
    const auto asIndex = ScriptInt(name);
    // Both tests run on each entry, so the first one in build order that fits either way wins: "8"
    // picks build[8], and "Level8" picks the entry whose file name without extension is Level8.
    // Comparing as int64_t keeps a huge number from being cut down to a valid index.
    if ((asIndex && *asIndex == static_cast<int64_t>(i)) || s == name) {
      index = static_cast<int>(i);
      stem = s;
      return true;
    }
  }
  return false;
}

// Keeps the game's own log lines out of the solver's output while it searches.
class QuietLog {
 public:
  QuietLog() { Log::ClearSinks(); }
  // Sets up console logging rather than putting back the sinks that were there before.
  ~QuietLog() { Log::ResetToConsole(); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace

int Solve(const CliOptions& options) {
  if (options.positional.size() != 1) {
    std::fputs("usage: tilefall solve LEVEL [--jobs N] [--dead-ends [--out FILE]]\n", stderr);
    return 2;
  }
  int jobs = 1;
  if (options.jobs) {
    const auto n = ScriptInt(*options.jobs);
    // The range is checked on the wide value, before the narrowing cast below; text that is not an
    // integer fails here too.
    if (!n || *n < 1 || *n > 64) {
      std::fprintf(stderr, "tilefall: --jobs '%s' is not a number of processes from 1 to 64\n", options.jobs->c_str());
      return 2;
    }
    jobs = static_cast<int>(*n);
  }
  UseContent(options);
  if (!LoadProject()) return 1;
  UseStore(options, true);
  int index = 0;
  std::string level;
  if (!FindLevel(options.positional.front(), index, level)) {
    std::fprintf(stderr, "tilefall: no level '%s' in build.json (give a build index or a scene name)\n",
                 options.positional.front().c_str());
    CloseStore();
    return 1;
  }
  SearchOptions search;
  // Dead ends are listed only from a search that ran to completion, which is checked again before
  // the file is written.
  search.exhaustive = options.deadEnds;
  const auto began = std::chrono::steady_clock::now();
  SearchResult result;
  {
    // The scope ends the silence as soon as the search returns.
    const QuietLog quiet;
    result = SearchLevel(index, search, ForkedExpansion(jobs));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Everything below works from the result alone, so the later returns need no cleanup; the early
  // return above closes the store itself.
  CloseStore();
  if (!result.loaded) {
    std::fprintf(stderr, "tilefall: %s does not come to rest after loading\n", level.c_str());
    return 1;
  }
  if (result.unsettled > 0) {
    std::fprintf(stderr, "tilefall: %s: %zu moves never came to rest and were left out\n", level.c_str(), result.unsettled);
  }
  if (result.solved) {
    std::fputs(SolutionScript(level, result.moves, result.frames, result.startFrames).c_str(), stdout);
    std::printf("# %s: %zu moves; %zu states explored in %.1f s\n", level.c_str(), result.moves.size(),
                result.explored, seconds);
  } else {
    std::printf("%s: no solution; %zu states explored in %.1f s%s\n", level.c_str(), result.explored, seconds,
                result.complete ? "" : " (stopped at the state limit)");
  }
  if (options.deadEnds) {
    // Reaching the state limit returns 1 here even when a solution has already been printed.
    if (!result.complete) {
      std::fprintf(stderr, "tilefall: %s: too many states to list its dead ends\n", level.c_str());
      return 1;
    }
    const std::string path = options.out ? *options.out : (fs::path(ContentRoot()) / DeadEndTable::PathFor(level)).string();
    std::ofstream out(path, std::ios::binary);
    out << DeadEndTable::Write(level, result.explored, result.deadEnds);
    // A failed open leaves the stream in a failed state and the insertion keeps it so, which is
    // why the open has no test of its own.
    if (!out) {
      std::fprintf(stderr, "tilefall: cannot write '%s'\n", path.c_str());
      return 1;
    }
    std::printf("# %s: %zu of %zu states are dead ends; written to %s\n", level.c_str(), result.deadEnds.size(),
                result.explored, path.c_str());
  }
  // The code tells whether the level was solved, not whether the file was written: an unsolvable
  // level whose dead ends were saved still returns 1.
  return result.solved ? 0 : 1;
}

}  // namespace tf::app
