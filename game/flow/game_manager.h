#pragma once
// The manager of the level being played, one per scene (the menu has one too): the level's
// finished flag, the speed-up (T) and quit (Escape) keys, the quit-confirmation canvas, the
// canvas that comes in once the level is finished (the next-level canvas, or after the build's
// last level the end-of-game canvas), restarting the level, and the switch that blocks or
// releases the player's moves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class Canvas;
class TweenAnimation;

class GameManager : public Component {
  TF_COMPONENT(GameManager)
 public:
  static constexpr int32_t kTargetFrameRate = 60;
  static constexpr float kSpeedUpTimeScale = 2.0f;
  static constexpr const char* kRestartCounterKey = "levelRestartCounter";

  std::string currentLevelName;
  // False when the scene loads; true from FinishLevel on, for the rest of the scene.
  bool levelFinished = false;
  // Level data: hidden (its object inactive) until shown.
  Handle<Canvas> exitCanvas;
  // Level data: the canvas whose controls become usable once the level is finished.
  Handle<Object> nextLevelCanvasGO;
  // Level data: the canvas that comes in instead of the next-level canvas when the level is the
  // last scene of the build (the next-level canvas does when there is none).
  Handle<Object> endOfGameCanvasGO;
  // Level data: the rating buttons; nothing here reads it.
  Handle<Object> ratingsButtons;
  // The tweens of the canvas that comes in at the finish.
  std::vector<Handle<TweenAnimation>> nextLevelCanvasChildren;
  // Level data; nothing reads it (the speed-up key works whatever its value).
  bool speedUpTwice = false;
  // Restarts counted by this instance, from its level-data value; never read back from the store.
  int32_t levelRestartCounter = 0;

  // The live manager of the current scene, or null.
  static GameManager* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Marks the level finished and records the progress; loads nothing.
  void FinishLevel();
  // The canvas that comes in once the level is finished (null in the menu, or without one).
  Object* FinishCanvas() const { return _finishCanvas.Get(); }
  // The active scene is the last of the build (and not the menu).
  bool IsLastLevel();
  // Counts and stores the restart, then reloads the active scene.
  void ResetCurrentLevel();
  void DisablePlayerAction();
  void EnablePlayerAction();
  void ShowQuitCanvas();
  void ApplyQuitGame();
  void DeclineQuitGame();

 private:
  static SingletonSlot<GameManager> _instance;
  void PrepareFinishCanvas(Object& canvasObject);
  Handle<Object> _finishCanvas;
  void UpdateTimeScale();
  void QuitOnEscape();
  void BringInNextLevelCanvas(Object& canvasObject);
  static void SetRaycaster(Object& canvasObject, bool enabled);
};

}  // namespace tf
