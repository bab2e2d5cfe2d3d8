#pragma once
// The completed-level registry: which build indices may be entered from the menu. It lives for
// the whole run (a copy that comes with a later scene destroys itself), loads its map from the
// key-value store once, at creation, and writes it back in full after every change.
//
// Stored under completedLevelsIdentifier ("COMPLETED_LEVELS") as the store's int-to-bool map
// type, one entry per build index, true for a level that is open (docs/store.md gives the
// column encoding: {"0":true,"1":true,"2":false}). Index 0 is the menu, 1 the first level;
// entries are only ever set back to false by ClearAllLevelsData.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class AnalyticsEventTracker;

class Levels : public Component {
  TF_COMPONENT(Levels)
 public:
  static constexpr const char* kDefaultIdentifier = "COMPLETED_LEVELS";

  std::string completedLevelsIdentifier = kDefaultIdentifier;
  // Level data: wipe the stored progress on every creation of the registry.
  bool resetSavedLevelsData = false;
  // The active scene's name at the last CompleteLevel; empty before.
  std::string currentLevelName;
  std::map<int32_t, bool> completedLevels;
  Handle<AnalyticsEventTracker> analyticsEventTracker;

  // The live registry, or null.
  static Levels* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

  // Opens the build index after the active scene's and stores the map.
  void CompleteLevel();
  // Opens every level of the build, stores the map and makes every level button interactable.
  void UnlockAllLevels();
  // Back to the fresh map (only the menu open) and stores it; buttons are left as they are.
  void ClearAllLevelsData();

  // Whether the level with this build index may be entered (false when the map lacks it).
  bool IsOpen(int32_t buildIndex) const;
  // Whether the level with this build index has been finished: completing a level is what
  // opens the index after it, so that entry says it (also for the last level of the build).
  bool IsFinished(int32_t buildIndex) const { return IsOpen(buildIndex + 1); }

 private:
  static SingletonSlot<Levels> _instance;
  int SceneCount();
  // Every index of the build: the menu open, the others as given.
  std::map<int32_t, bool> FullMap(bool othersOpen);
  void StoreMap();
};

}  // namespace tf
