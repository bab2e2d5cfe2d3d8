/*
 * Keeps the progress in two maps: completedLevels by build index, which queries and changes go
 * through, and _scenes by scene name, which is the form that gets stored. Awake fills _scenes from
 * the store, or from the old index map, and projects it onto the indices of the current build.
 * After that a change edits completedLevels and calls StoreProgress, which folds it back into
 * _scenes and writes the whole text. The two maps meet through BuildSceneNames, so a name's
 * position in that list must equal its build index.
 */
#include "game/flow/levels.h"

#include <nlohmann/json.hpp>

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

namespace {

// "Level8" for "scenes/Level8.json", as the scene manager names a scene.
std::string StemOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // A base name whose only dot is its first character is kept whole, as cutting there would leave
  // an empty name.
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

int IndexIn(const std::vector<std::string>& scenes, const std::string& name) {
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

void Levels::Awake() {
  // A copy that does not get the slot leaves here, before it can load or write any progress.
  if (!_instance.ClaimOrStandDown(*this)) return;
  GetObject().SetSurvivesSceneLoad(true);
  analyticsEventTracker = GetObject().GetComponent<AnalyticsEventTracker>();
  LoadProgress();
  // Clearing comes after loading: _scenes then already holds the entries of scenes outside this
  // build, and the store write inside the clear keeps them.
  if (resetSavedLevelsData) ClearAllLevelsData();
  // Set after both steps above, since either can leave index 1 closed; on an empty store only the
  // menu would be open.
  completedLevels[1] = true;
  StoreProgress();
}

void Levels::Start() {
  if (!_instance.Holds(*this)) return;
  for (const auto& [index, open] : completedLevels) Log::Diagnostic(open ? "true" : "false");
}

void Levels::CompleteLevel() {
  auto& scenes = GetWorld().GetModule<SceneManager>();
  currentLevelName = scenes.ActiveSceneName();
  if (AnalyticsEventTracker* tracker = analyticsEventTracker.Get()) tracker->TriggerEvent();
  // Finishing the scene at index 3 opens index 4. After the last scene the new entry lies one past
  // the build, and StoreProgress keeps it in another form.
  completedLevels[scenes.ActiveSceneBuildIndex() + 1] = true;
  StoreProgress();
}

void Levels::UnlockAllLevels() {
  completedLevels = FullMap(true);
  StoreProgress();
  // Buttons on a menu page not shown now are opened too.
  for (LevelButton* levelButton : GetWorld().FindObjectsOfType<LevelButton>(true)) {
    if (Button* button = levelButton->GetObject().GetComponent<Button>()) button->SetInteractable(true);
  }
}

void Levels::ClearAllLevelsData() {
  completedLevels = FullMap(false);
  // Entries of scenes of other builds are not this build's progress: they stay.
  for (const std::string& name : BuildSceneNames()) {
    _scenes.erase(name);
    // StoreProgress only ever adds finished entries, so they must be erased here; one left behind
    // would open the index after its scene at the next load.
    _scenes.erase(name + kFinishedSuffix);
  }
  StoreProgress();
}

bool Levels::IsOpen(int32_t buildIndex) const {
  const auto it = completedLevels.find(buildIndex);
  return it != completedLevels.end() && it->second;
}

std::string Levels::EncodeScenes(const ScenesMap& scenes) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [name, open] : scenes) object[name] = open;
  return object.dump();
}

bool Levels::DecodeScenes(const std::string& text, ScenesMap& scenes, std::string& why, std::vector<std::string>& bad) {
  // With the last argument false, malformed text gives a discarded value instead of throwing.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    why = "is not JSON";
    return false;
  }
  if (!parsed.is_object()) {
    why = "is not a JSON object";
    return false;
  }
  // An empty object passes with no entries and counts as read, so it does not lead to the old
  // index map.
  for (const auto& [name, open] : parsed.items()) {
    if (open.is_boolean()) {
      scenes[name] = open.get<bool>();
    } else {
      bad.push_back(name);
    }
  }
  return true;
}

std::string Levels::LegacySceneName(int32_t buildIndex) {
  if (buildIndex < 0) return {};
  return buildIndex == 0 ? "Menu" : "Level" + std::to_string(buildIndex);
}

Levels::ScenesMap Levels::CarryOverIndexMap(const IntBoolMap& old, const std::vector<std::string>& scenes) {
  ScenesMap carried;
  // With the old map {1: true, 2: true} and the scenes Menu, Level1, Bonus, Level2, index 1 opens
  // Level1 and index 2 opens Level2. Index 2 also means Level1 was finished, so the scene now
  // after Level1, Bonus, is opened too.
  for (const auto& [index, open] : old) {
    const std::string name = LegacySceneName(index);
    if (name.empty()) continue;
    bool& entry = carried[name];
    // An earlier round may have opened this scene as the follower of a finished one; a closed old
    // entry must not shut it again.
    entry = entry || open;
    if (!open || index < 2) continue;
    const int finished = IndexIn(scenes, LegacySceneName(index - 1));
    if (finished >= 0 && finished + 1 < static_cast<int>(scenes.size())) carried[scenes[finished + 1]] = true;
  }
  return carried;
}

std::vector<std::string> Levels::BuildSceneNames() {
  std::vector<std::string> names;
  for (const std::string& path : GetWorld().GetModule<SceneManager>().BuildScenes()) names.push_back(StemOf(path));
  return names;
}

std::map<int32_t, bool> Levels::FullMap(bool othersOpen) {
  std::map<int32_t, bool> fresh;
  const int count = GetWorld().GetModule<SceneManager>().SceneCount();
  for (int32_t i = 0; i < count; ++i) fresh[i] = i == 0 || othersOpen;
  return fresh;
}

void Levels::LoadProgress() {
  KeyValueStore& store = Store::Current();
  _scenes.clear();
  const bool readable = ReadScenes(_scenes);
  // Reached when the by-scene key is absent or its value was unusable. Awake stores under the
  // by-scene key right after loading, so the next creation reads that instead.
  if (!readable && store.HasKey(completedLevelsIdentifier)) {
    // A value of another type reads as empty here (the store says so): nothing to carry over.
    _scenes = CarryOverIndexMap(store.GetIntBoolMap(completedLevelsIdentifier), BuildSceneNames());
    Log::InfoF("Levels: the progress under \"{}\" is carried over to \"{}\"; the old key is kept as it was",
               completedLevelsIdentifier, ScenesKey());
  }
  completedLevels = FullMap(false);
  const std::vector<std::string> names = BuildSceneNames();
  // Starts at 1 so that a stored value cannot close the menu. A scene with no stored entry stays
  // closed, as FullMap left it.
  for (size_t i = 1; i < names.size(); ++i) {
    const auto it = _scenes.find(names[i]);
    if (it != _scenes.end()) completedLevels[static_cast<int32_t>(i)] = it->second;
  }
  // A second pass, so that a stored false for the following scene cannot undo it. If
  // "Level20.finished" is true and Level20 is at index 20, index 21 opens: a newly added level
  // there becomes playable, and without one IsFinished(20) still holds.
  for (size_t i = 1; i < names.size(); ++i) {
    const auto it = _scenes.find(names[i] + kFinishedSuffix);
    if (it != _scenes.end() && it->second) completedLevels[static_cast<int32_t>(i + 1)] = true;
  }
}

bool Levels::ReadScenes(ScenesMap& scenes) {
  KeyValueStore& store = Store::Current();
  const std::string key = ScenesKey();
  const std::optional<StoreValue> value = store.GetValue(key);
  if (!value) return false;
  std::string why;
  std::vector<std::string> bad;
  const std::string* text = std::get_if<std::string>(&*value);
  if (!text) why = std::string("holds a value of type ") + StoreTypeName(TypeOf(*value)) + ", not the text of a JSON object";
  const bool object = text && DecodeScenes(*text, scenes, why, bad);
  if (object && bad.empty()) return true;
  // The copy must be made now, even when only some entries are bad: Awake goes on to
  // StoreProgress, which overwrites this key.
  const std::string aside = MoveAside(key, *value);
  if (!object) {
    const std::string then = store.HasKey(completedLevelsIdentifier)
                                 ? "the progress is read from \"" + completedLevelsIdentifier + "\""
                                 : std::string("the progress starts afresh");
    Log::ErrorF("Levels: \"{}\" in {} {}; the value is kept under \"{}\" and {}", key, store.Location(), why, aside, then);
    return false;
  }
  Log::ErrorF("Levels: \"{}\" in {} has entries that are not true or false ({}); they are left out, the other "
              "entries are kept, and the value as it was is kept under \"{}\"",
              key, store.Location(), Joined(bad), aside);
  return true;
}

std::string Levels::MoveAside(const std::string& key, const StoreValue& value) {
  KeyValueStore& store = Store::Current();
  // Counting up to a free number protects values set aside earlier: with 1 and 2 taken, this one
  // gets 3.
  int n = 1;
  while (store.HasKey(key + ".corrupt-" + std::to_string(n))) ++n;
  const std::string aside = key + ".corrupt-" + std::to_string(n);
  store.SetValue(aside, value);
  return aside;
}

void Levels::StoreProgress() {
  const std::vector<std::string> names = BuildSceneNames();
  for (size_t i = 0; i < names.size(); ++i) _scenes[names[i]] = IsOpen(static_cast<int32_t>(i));
  // Finishing the last level opens no scene: it is kept as that level's "finished" entry.
  const int32_t afterLast = static_cast<int32_t>(names.size());
  // With the menu and 20 levels there are 21 names, and finishing Level20 sets index 21, which has
  // no name of its own. The test for more than one scene matters because Awake opens index 1 even
  // in a build with only the menu, which would otherwise be stored as finished.
  if (afterLast > 1 && IsOpen(afterLast)) _scenes[names.back() + kFinishedSuffix] = true;
  Store::Current().SetString(ScenesKey(), EncodeScenes(_scenes));
}

}  // namespace tf
