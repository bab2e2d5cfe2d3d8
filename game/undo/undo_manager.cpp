#include "game/undo/undo_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_event_listener.h"

namespace tf {

SingletonSlot<UndoManager> UndoManager::_instance;

TF_REGISTER_COMPONENT(UndoManager) {
  type.Op("HandleUndoBases", &UndoManager::HandleUndoBases)
      .Op("DisableNotNeededUndoBases", &UndoManager::DisableNotNeededUndoBases)
      .Op("EnableNeededUndos", &UndoManager::EnableNeededUndos)
      .Op("UpdateUndoHistory", &UndoManager::UpdateUndoHistory);
}

namespace {
void SwitchOffListenerOf(UndoBase& base) {
  if (auto* listener = base.GetObject().GetComponent<UndoEventListener>()) listener->SetEnabled(false);
}
}  // namespace

void UndoManager::Awake() {
  if (!_instance.ClaimOrStandDown(*this)) return;
  GetObject().SetSurvivesSceneLoad(true);
  ResetSceneState();
}

void UndoManager::Start() {
  if (IsInstance()) CollectUndoBases();
}

void UndoManager::OnEnable() {
  if (!IsInstance() || _sceneLoaded.Active()) return;
  _sceneLoaded = GetWorld().GetModule<SceneManager>().SubscribeSceneLoaded(
      [this](const std::string& sceneName, int buildIndex) { OnSceneLoaded(sceneName, buildIndex); });
}

void UndoManager::OnDisable() { _sceneLoaded.Unsubscribe(); }

void UndoManager::OnDestroy() {
  _instance.Release(*this);
}

void UndoManager::OnSceneLoaded(const std::string&, int) {
  if (!IsInstance()) return;
  ResetSceneState();
  CollectUndoBases();
}

void UndoManager::ResetSceneState() {
  undoBasesHistory.clear();
  linkedListOfUndoBases.clear();
}

void UndoManager::CollectUndoBases() {
  allUndoBasesOnScene.clear();
  for (UndoBase* base : GetWorld().FindObjectsOfType<UndoBase>()) allUndoBasesOnScene.emplace_back(base);
  tempArray.assign(allUndoBasesOnScene.size(), Handle<UndoBase>());
}

void UndoManager::RegisterActionForUndo(UndoBase* undoBaseItem) {
  if (undoBaseItem) linkedListOfUndoBases.emplace_back(undoBaseItem);
}

size_t UndoManager::CopyPendingIntoTempArray() {
  size_t count = 0;
  for (const Handle<UndoBase>& base : linkedListOfUndoBases) {
    if (!base) continue;
    // A step may register more than the scene had undo bases (one base several times, or
    // bases created later): the scratch array grows rather than lose a registration.
    if (count == tempArray.size()) tempArray.emplace_back();
    tempArray[count++] = base;
  }
  return count;
}

std::vector<Handle<UndoBase>> UndoManager::CreateCopyOfMoves() {
  const size_t count = CopyPendingIntoTempArray();
  return std::vector<Handle<UndoBase>>(tempArray.begin(), tempArray.begin() + static_cast<std::ptrdiff_t>(count));
}

void UndoManager::HandleUndoBases() {
  std::vector<Handle<UndoBase>> step = CreateCopyOfMoves();
  std::stable_sort(step.begin(), step.end(),
                   [](const Handle<UndoBase>& a, const Handle<UndoBase>& b) { return a->hierarchy < b->hierarchy; });
  for (const Handle<UndoBase>& base : step) SwitchOffListenerOf(*base);
  undoBasesHistory.push_back(std::move(step));
  linkedListOfUndoBases.clear();
}

void UndoManager::DisableNotNeededUndoBases() {
  std::vector<UndoBase*> notNeeded;
  for (const Handle<UndoBase>& base : allUndoBasesOnScene) {
    UndoBase* b = base.Get();
    if (!b) continue;
    const bool pending = std::find(linkedListOfUndoBases.begin(), linkedListOfUndoBases.end(), base) !=
                         linkedListOfUndoBases.end();
    const bool seen = std::find(notNeeded.begin(), notNeeded.end(), b) != notNeeded.end();
    if (!pending && !seen) notNeeded.push_back(b);
  }
  Log::InfoF("all undos:  {}", allUndoBasesOnScene.size());
  Log::InfoF("not needed: {}", notNeeded.size());
  for (UndoBase* b : notNeeded) {
    b->SetEnabled(false);
    SwitchOffListenerOf(*b);
  }
}

void UndoManager::EnableNeededUndos() {
  for (const Handle<UndoBase>& base : linkedListOfUndoBases) {
    UndoBase* b = base.Get();
    if (!b) continue;
    b->SetEnabled(true);
    SwitchOffListenerOf(*b);
  }
}

}  // namespace tf
