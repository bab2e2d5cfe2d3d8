#pragma once
// The completed-level registry: which levels may be entered from the menu. It lives for the
// whole run (a copy that comes with a later scene destroys itself), loads the progress from the
// key-value store once, at creation, and writes it back in full after every change.
//
// In memory the progress is completedLevels, one entry per build index, true for a level that
// is open (index 0 is the menu, 1 the first level). It is stored by scene name, so that levels
// inserted into the build keep every stored entry on its level: under ScenesKey()
// ("COMPLETED_LEVELS_BY_SCENE") as a string holding a JSON object, {"Menu":true,"Level1":true,
// "Level2":false}. Entries of scenes not in the build are kept as they were.
//
// Builds before that stored the open build indices under completedLevelsIdentifier
// ("COMPLETED_LEVELS"), written against the order Menu, Level1, Level2, ... When the by-scene
// key is absent, that map is carried over once; the old key itself is never written or deleted.
// Entries are only ever set back to false by ClearAllLevelsData.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/store/key_value_store.h"
#include "game/common/singleton_slot.h"

namespace tf {

class AnalyticsEventTracker;

class Levels : public Component {
  TF_COMPONENT(Levels)
 public:
  static constexpr const char* kDefaultIdentifier = "COMPLETED_LEVELS";
  static constexpr const char* kScenesSuffix = "_BY_SCENE";
  // "<scene>.finished": the scene was finished although no scene follows it in the build that
  // stored it (the last level); a later build with more levels opens the one after it.
  static constexpr const char* kFinishedSuffix = ".finished";

  using ScenesMap = std::map<std::string, bool>;

  // The old index map's key; the by-scene key is this with kScenesSuffix.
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

  // Opens the build index after the active scene's and stores the progress.
  void CompleteLevel();
  // Opens every level of the build, stores the progress and makes every level button interactable.
  void UnlockAllLevels();
  // Back to the fresh progress (only the menu open) and stores it; buttons are left as they are.
  void ClearAllLevelsData();

  // Whether the level with this build index may be entered (false when the map lacks it).
  bool IsOpen(int32_t buildIndex) const;
  // Whether the level with this build index has been finished: completing a level is what
  // opens the index after it, so that entry says it (also for the last level of the build).
  bool IsFinished(int32_t buildIndex) const { return IsOpen(buildIndex + 1); }

  std::string ScenesKey() const { return completedLevelsIdentifier + kScenesSuffix; }

  // The stored form of the by-scene progress, and back (false and a reason for a text that is
  // not a JSON object; entries that are not true or false are left out and named in `bad`).
  static std::string EncodeScenes(const ScenesMap& scenes);
  static bool DecodeScenes(const std::string& text, ScenesMap& scenes, std::string& why, std::vector<std::string>& bad);
  // The scene an index of the old map stood for: the builds that wrote it named their scenes
  // Menu, Level1, Level2, ... in build order. Empty for a negative index.
  static std::string LegacySceneName(int32_t buildIndex);
  // The old index map as open scenes of the build `scenes` (stems in build order): each open
  // level by its old name, and, as each open index means the level before it was finished, the
  // level that now follows the finished one too (a level inserted after it).
  static ScenesMap CarryOverIndexMap(const IntBoolMap& old, const std::vector<std::string>& scenes);

 private:
  static SingletonSlot<Levels> _instance;
  // Scene names of the build, in build order.
  std::vector<std::string> BuildSceneNames();
  // Every index of the build: the menu open, the others as given.
  std::map<int32_t, bool> FullMap(bool othersOpen);
  void LoadProgress();
  // The by-scene map as stored; false (and the value moved aside, with a message) when it
  // cannot be read whole.
  bool ReadScenes(ScenesMap& scenes);
  // Under the first free "<key>.corrupt-<n>"; gives that key.
  std::string MoveAside(const std::string& key, const StoreValue& value);
  void StoreProgress();

  // Everything stored by scene, scenes of other builds included.
  ScenesMap _scenes;
};

}  // namespace tf
