/*
 * Keeps the state of the level being played and reacts to its end. Start picks the one canvas that
 * will come in and collects its tweens; FinishLevel only sets the flag and records progress, and
 * Update then notices the flag and brings the canvas in. Start must therefore have run before a
 * finish can show anything. Other components reach the manager through Instance(), and moves are
 * blocked through a static flag in PlayerMovement.
 */
#include "game/flow/game_manager.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/store.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "game/actors/player_movement.h"
#include "engine/core/application_settings.h"
#include "game/flow/levels.h"

namespace tf {

SingletonSlot<GameManager> GameManager::_instance;

TF_REGISTER_COMPONENT(GameManager) {
  type.Field("currentLevelName", &GameManager::currentLevelName)
      .Field("levelFinished", &GameManager::levelFinished)
      .Field("exitCanvas", &GameManager::exitCanvas)
      .Field("nextLevelCanvasGO", &GameManager::nextLevelCanvasGO)
      .Field("endOfGameCanvasGO", &GameManager::endOfGameCanvasGO)
      .Field("ratingsButtons", &GameManager::ratingsButtons)
      .Field("nextLevelCanvasChildren", &GameManager::nextLevelCanvasChildren)
      .Field("speedUpTwice", &GameManager::speedUpTwice)
      .Field("levelRestartCounter", &GameManager::levelRestartCounter)
      .Op("FinishLevel", &GameManager::FinishLevel)
      .Op("ResetCurrentLevel", &GameManager::ResetCurrentLevel)
      .Op("DisablePlayerAction", &GameManager::DisablePlayerAction)
      .Op("EnablePlayerAction", &GameManager::EnablePlayerAction)
      .Op("ShowQuitCanvas", &GameManager::ShowQuitCanvas)
      .Op("ApplyQuitGame", &GameManager::ApplyQuitGame)
      .Op("DeclineQuitGame", &GameManager::DeclineQuitGame);
}

void GameManager::Awake() {
  _instance.ClaimOrStandDown(*this);
}

void GameManager::Start() {
  ApplicationSettings::targetFrameRate = kTargetFrameRate;
  ApplicationSettings::runInBackground = true;
  auto& scenes = GetWorld().GetModule<SceneManager>();
  currentLevelName = scenes.ActiveSceneName();
  // Returning here leaves _finishCanvas empty, so Update brings nothing in for the menu even if
  // levelFinished is set.
  if (scenes.ActiveSceneBuildIndex() == 0) return;  // the menu has no next-level canvas
  // None of the finish canvases' controls can be pressed while the level is played.
  if (Object* next = nextLevelCanvasGO.Get()) SetRaycaster(*next, false);
  if (Object* end = endOfGameCanvasGO.Get()) SetRaycaster(*end, false);
  Object* end = IsLastLevel() ? endOfGameCanvasGO.Get() : nullptr;
  // Falls back to the next-level canvas both for an ordinary level and for a last level without an
  // end-of-game canvas.
  _finishCanvas = end ? end : nextLevelCanvasGO.Get();
  if (Object* canvasObject = _finishCanvas.Get()) PrepareFinishCanvas(*canvasObject);
}

bool GameManager::IsLastLevel() {
  auto& scenes = GetWorld().GetModule<SceneManager>();
  const int index = scenes.ActiveSceneBuildIndex();
  // With 8 scenes the indices run from 0 to 7 and only 7 passes. The test for index > 0 rejects
  // the menu, even when it is the only scene, and a scene outside the build (-1).
  return index > 0 && index == scenes.SceneCount() - 1;
}

void GameManager::PrepareFinishCanvas(Object& canvasObject) {
  Log::Diagnostic(std::to_string(canvasObject.Children().size()));
  std::vector<TweenAnimation*> found;
  canvasObject.GetComponentsInChildren<TweenAnimation>(found);
  // Whatever the list held before is replaced. The tweens are kept as handles, so one destroyed
  // later is skipped when the canvas comes in.
  nextLevelCanvasChildren.clear();
  for (TweenAnimation* t : found) nextLevelCanvasChildren.emplace_back(t);
}

void GameManager::Update() {
  // The keys are handled before the finished test, so speeding up and quitting still work after
  // the level has ended.
  UpdateTimeScale();
  QuitOnEscape();
  if (!levelFinished) return;
  if (Object* canvasObject = _finishCanvas.Get()) BringInNextLevelCanvas(*canvasObject);
}

// Written every frame, so it overrides any other time-scale setting.
void GameManager::UpdateTimeScale() {
  World& world = GetWorld();
  // The speed-up lasts only while T is held: the first frame without it sets the scale back to 1.
  world.GetTime().timeScale = world.Keys().GetKey(Key::T) ? kSpeedUpTimeScale : 1.0f;
}

void GameManager::QuitOnEscape() {
  World& world = GetWorld();
  if (world.Keys().GetKey(Key::Escape) && world.Keys().focus) world.RequestQuit();
}

// Repeated every frame for the rest of the scene; playing a tween that already plays or has
// finished leaves it as it is.
void GameManager::BringInNextLevelCanvas(Object& canvasObject) {
  // Undoes the block set in Start, for the chosen canvas only; the other finish canvas stays
  // unclickable.
  SetRaycaster(canvasObject, true);
  for (const auto& held : nextLevelCanvasChildren) {
    if (TweenAnimation* t = held.Get()) t->DOPlay();
  }
}

void GameManager::SetRaycaster(Object& canvasObject, bool enabled) {
  if (Canvas* canvas = canvasObject.GetComponent<Canvas>()) canvas->SetRaycasterEnabled(enabled);
}

// Every way of ending a level may ask again (the fireplace on every frame of the last step):
// the level is completed, stored and reported once.
void GameManager::FinishLevel() {
  if (levelFinished) return;
  // Set before CompleteLevel so that a call coming back here from it returns at once. The flag is
  // set even without a Levels instance, and a later call does not try the recording again.
  levelFinished = true;
  if (Levels* levels = Levels::Instance()) levels->CompleteLevel();
}

void GameManager::ResetCurrentLevel() {
  if (levelRestartCounter < INT32_MAX) ++levelRestartCounter;  // saturates rather than wrapping
  // Stored before the reload is requested, since this manager belongs to the scene being replaced.
  // From a level-data value of 0, the first restart stores 1.
  Store::Current().SetInt(kRestartCounterKey, levelRestartCounter);
  auto& scenes = GetWorld().GetModule<SceneManager>();
  scenes.LoadSceneAsync(scenes.ActiveSceneBuildIndex());
}

// A plain switch, not a count: one EnablePlayerAction releases the player however many times moves
// were blocked, including by the fireplace's sequence.
void GameManager::DisablePlayerAction() { PlayerMovement::playerCanMove = false; }
void GameManager::EnablePlayerAction() { PlayerMovement::playerCanMove = true; }

void GameManager::ShowQuitCanvas() {
  Canvas* canvas = exitCanvas.Get();
  // Acts on the object's own active flag, so a canvas already switched on is left alone;
  // DeclineQuitGame mirrors this.
  if (canvas && !canvas->GetObject().ActiveSelf()) canvas->GetObject().SetActive(true);
}

void GameManager::DeclineQuitGame() {
  Canvas* canvas = exitCanvas.Get();
  if (canvas && canvas->GetObject().ActiveSelf()) canvas->GetObject().SetActive(false);
}

void GameManager::ApplyQuitGame() {
  Log::Info("quitting game");
  GetWorld().RequestQuit();
}

}  // namespace tf
