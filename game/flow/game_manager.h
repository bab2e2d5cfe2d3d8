#pragma once
// The manager of the level being played, one per scene (the menu has one too): the level's
// finished flag, the speed-up (T) and quit (Escape) keys, the quit-confirmation canvas, the
// next-level canvas that becomes usable once the level is finished, restarting the level, and
// the switch that blocks or releases the player's moves.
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
  // Level data: the rating buttons; nothing here reads it.
  Handle<Object> ratingsButtons;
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
  // Counts and stores the restart, then reloads the active scene.
  void ResetCurrentLevel();
  void DisablePlayerAction();
  void EnablePlayerAction();
  void ShowQuitCanvas();
  void ApplyQuitGame();
  void DeclineQuitGame();

 private:
  static SingletonSlot<GameManager> _instance;
  void PrepareNextLevelCanvas(Object& canvasObject);
  void UpdateTimeScale();
  void QuitOnEscape();
  void BringInNextLevelCanvas(Object& canvasObject);
  static void SetRaycaster(Object& canvasObject, bool enabled);
};

}  // namespace tf
