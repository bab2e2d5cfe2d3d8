#include "game/flow/levels.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/flow/analytics_event_tracker.h"
#include "game/flow/menu_manager.h"

namespace tf {

SingletonSlot<Levels> Levels::_instance;

TF_REGISTER_COMPONENT(Levels) {
  type.Field("completedLevelsIdentifier", &Levels::completedLevelsIdentifier)
      .Field("resetSavedLevelsData", &Levels::resetSavedLevelsData)
      .Field("currentLevelName", &Levels::currentLevelName)
      .Field("completedLevels", &Levels::completedLevels)
      .Field("analyticsEventTracker", &Levels::analyticsEventTracker)
      .Op("CompleteLevel", &Levels::CompleteLevel)
      .Op("UnlockAllLevels", &Levels::UnlockAllLevels)
      .Op("ClearAllLevelsData", &Levels::ClearAllLevelsData);
}

void Levels::Awake() {
  if (!_instance.ClaimOrStandDown(*this)) return;
  GetObject().SetSurvivesSceneLoad(true);
  analyticsEventTracker = GetObject().GetComponent<AnalyticsEventTracker>();
  if (resetSavedLevelsData) ClearAllLevelsData();
  // An absent key, a value of another type or an empty map all read as empty here.
  completedLevels = Store::Current().GetIntBoolMap(completedLevelsIdentifier);
  if (completedLevels.empty()) completedLevels = FullMap(false);
  completedLevels[1] = true;
  StoreMap();
}

void Levels::Start() {
  if (!_instance.Holds(*this)) return;
  for (const auto& [index, open] : completedLevels) Log::Diagnostic(open ? "true" : "false");
}

void Levels::CompleteLevel() {
  auto& scenes = GetWorld().GetModule<SceneManager>();
  currentLevelName = scenes.ActiveSceneName();
  if (AnalyticsEventTracker* tracker = analyticsEventTracker.Get()) tracker->TriggerEvent();
  completedLevels[scenes.ActiveSceneBuildIndex() + 1] = true;
  StoreMap();
}

void Levels::UnlockAllLevels() {
  completedLevels = FullMap(true);
  StoreMap();
  // Buttons on a menu page not shown now are opened too.
  for (LevelButton* levelButton : GetWorld().FindObjectsOfType<LevelButton>(true)) {
    if (Button* button = levelButton->GetObject().GetComponent<Button>()) button->SetInteractable(true);
  }
}

void Levels::ClearAllLevelsData() {
  completedLevels = FullMap(false);
  StoreMap();
}

bool Levels::IsOpen(int32_t buildIndex) const {
  const auto it = completedLevels.find(buildIndex);
  return it != completedLevels.end() && it->second;
}

int Levels::SceneCount() { return GetWorld().GetModule<SceneManager>().SceneCount(); }

std::map<int32_t, bool> Levels::FullMap(bool othersOpen) {
  std::map<int32_t, bool> fresh;
  const int count = SceneCount();
  for (int32_t i = 0; i < count; ++i) fresh[i] = i == 0 || othersOpen;
  return fresh;
}

void Levels::StoreMap() { Store::Current().SetIntBoolMap(completedLevelsIdentifier, completedLevels); }

}  // namespace tf
