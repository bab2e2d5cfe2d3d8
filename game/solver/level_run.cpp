/*
 * Plays one level in a world of its own, move by move, for the search. The constructor resets
 * process-wide state, loads the scene and settles it; Play runs a move as a one-line script and
 * settles again. Settle steps the world until the level is finished or its key holds still, and
 * leaves its step count in _lastFrames. Moves, Key and Finished then read the resting world, so
 * check Loaded and Play's result first.
 */
#include "game/solver/level_run.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/physics/collider.h"
#include "game/flow/process_state.h"
#include "game/solver/level_state.h"
#include "game/undo/undo_move_data.h"

namespace tf {

namespace {
constexpr const char* kSwipes[] = {"swipe DownRight", "swipe DownLeft", "swipe UpLeft", "swipe UpRight"};
constexpr const char* kUndoMove = "tap UndoButton";
// Quiet must hold this many frames in a row: a tile waits a moment before it shrinks.
constexpr int kQuietFrames = 2;

std::unique_ptr<World> FreshWorld(float step) {
  // Static state such as PlayerMovement::playerCanMove outlives a world, so the reset comes before
  // the new one is built.
  ResetProcessState();
  auto world = std::make_unique<World>();
  world->GetTime().fixedStep = step;
  return world;
}
}  // namespace

LevelRun::LevelRun(int buildIndex, float step) : _step(step), _world(FreshWorld(step)) {
  _loaded = _world->GetModule<SceneManager>().LoadNow(buildIndex) && Settle();
}

LevelRun::~LevelRun() = default;

bool LevelRun::Settle() {
  int quiet = 0;
  std::string lastKey;
  for (_lastFrames = 0; _lastFrames < kMaxSettleFrames; ++_lastFrames) {
    if (LevelIsFinished(*_world)) return true;
    if (LevelIsQuiet(*_world) && PlayerMayAct()) {
      std::string key = LevelStateKey(*_world);
      // A changed key restarts the count at 1. If frames 0 and 1 are quiet with equal keys, the
      // count goes 1, 2 and Settle returns with _lastFrames at 1.
      quiet = key == lastKey ? quiet + 1 : 1;
      lastKey = std::move(key);
      if (quiet >= kQuietFrames) return true;
    } else {
      quiet = 0;
    }
    _world->Step();
  }
  return false;
}

bool LevelRun::Play(const std::string& move) {
  std::string error;
  ScriptRunner runner(*_world, _step);
  runner.SetOutput([](std::string_view) {});
  if (!runner.Run(move + "\n", "move", error)) return false;
  return Settle();
}

std::vector<std::string> LevelRun::Moves() {
  std::vector<std::string> moves(std::begin(kSwipes), std::end(kSwipes));
  const uint32_t tapLayers = CurrentProject().tapTargetMask;
  SceneIds& ids = _world->GetModule<SceneIds>();
  for (const Object* o : _world->Objects()) {
    if (!o || o->DestroyPending() || !o->ActiveInHierarchy() || !(tapLayers & (1u << o->Layer()))) continue;
    const Collider* collider = o->GetComponent<Collider>();
    if (collider && collider->Enabled()) moves.push_back("tap #" + ids.IdOf(o));
  }
  auto points = std::dynamic_pointer_cast<UndoMoveData>(_world->GetModule<AssetLibrary>().Find("UndoPoints"));
  const Object* button = _world->Find("UndoButton");
  if (points && points->UndoPoints > 0 && button) moves.push_back(kUndoMove);
  return moves;
}

std::string LevelRun::Key() { return LevelStateKey(*_world); }

bool LevelRun::Finished() { return LevelIsFinished(*_world); }

std::string SolutionScript(const std::string& level, const std::vector<std::string>& moves,
                           const std::vector<int>& frames, int startFrames, float step) {
  // Waits in twentieths of a second, a tenth more than the search needed: a slower frame rate
  // never cuts a move short, and a quiet level does nothing with the extra frames.
  auto wait = [step](int n) {
    char buf[32];
    // Rounds up to a twentieth, then adds the tenth: 31 frames at 1/60 are 0.517 s, which becomes
    // 0.55 and prints as wait 0.65.
    std::snprintf(buf, sizeof buf, "wait %.2f\n", std::ceil(n * step * 20.0) / 20.0 + 0.1);
    return std::string(buf);
  };
  std::string out = "# " + level + ": a shortest solution, found by tilefall solve.\n";
  out += "# The player kneels at the start and may move once it has stood up.\n";
  out += wait(startFrames);
  for (size_t i = 0; i < moves.size(); ++i) {
    out += moves[i] + "\n";
    // The last move gets no wait of its own, as the closing wait 2.5 follows it; a move without a
    // frame count waits 0.10.
    if (i + 1 < moves.size()) out += wait(i < frames.size() ? frames[i] : 0);
  }
  out += "# The level is finished; its ending plays.\nwait 2.5\n";
  return out;
}

}  // namespace tf
