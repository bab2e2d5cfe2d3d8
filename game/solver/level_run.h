#pragma once
// One headless play of a level for the solver: the real scene, driven by the same finger
// commands a script uses, each move played until the level is quiet again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class World;

class LevelRun {
 public:
  // Frames a move may take before the run gives up waiting for quiet (a level that never
  // settles is reported, not searched forever).
  static constexpr int kMaxSettleFrames = 900;

  // Loads the scene of that build index in a fresh world and plays until the player may act.
  explicit LevelRun(int buildIndex, float step = 1.f / 60.f);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  bool Loaded() const { return _loaded; }
  // Plays one move (a script line such as "swipe DownRight") and the frames until quiet.
  // False when the move cannot be played (its target is off screen) or the level never settles.
  bool Play(const std::string& move);
  // The moves the player has now: four swipes, a tap on each tap target, undo while points last.
  std::vector<std::string> Moves();

  std::string Key();
  bool Finished();
  // Frames the last Play (or the start) took until the level was quiet.
  int LastFrames() const { return _lastFrames; }
  World& GetWorld() { return *_world; }

 private:
  bool Settle();

  float _step;
  std::unique_ptr<World> _world;
  bool _loaded = false;
  int _lastFrames = 0;
};

// The lines of a solution script for moves and the frames each took: a wait after every move
// long enough at any frame rate, and the game's ending after the last one.
std::string SolutionScript(const std::string& level, const std::vector<std::string>& moves,
                           const std::vector<int>& frames, int startFrames, float step = 1.f / 60.f);

}  // namespace tf
