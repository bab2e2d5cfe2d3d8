#include "game/undo/undo_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/actors/actor_movement.h"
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

// The first `count` entries in hierarchy order, equal ranks as registered. A step holds a handful
// of bases: an insertion sort is stable and needs no buffer (closing a step allocates nothing).
template <class T>
void SortByHierarchy(std::vector<T>& items, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    T moving = items[i];
    size_t j = i;
    for (; j > 0 && moving->hierarchy < items[j - 1]->hierarchy; --j) items[j] = items[j - 1];
    items[j] = moving;
  }
}

constexpr size_t kReservedSteps = 1024;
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
  undoBasesHistory.Clear();
  linkedListOfUndoBases.clear();
  _stepsTakenBack = 0;
}

void UndoManager::CollectUndoBases() {
  allUndoBasesOnScene.clear();
  for (UndoBase* base : GetWorld().FindObjectsOfType<UndoBase>()) allUndoBasesOnScene.emplace_back(base);
  tempArray.assign(allUndoBasesOnScene.size(), Handle<UndoBase>());
  // A step lists each undo base at most once or twice: no room has to be made in play.
  linkedListOfUndoBases.reserve(2 * allUndoBasesOnScene.size());
  _latestStep.reserve(allUndoBasesOnScene.size());
  // Room for a long level's steps (each lists a few bases); a longer one grows the list rarely.
  undoBasesHistory.Reserve(kReservedSteps, kReservedSteps * 4);
}

void UndoManager::RegisterActionForUndo(UndoBase* undoBaseItem) {
  if (!undoBaseItem) return;
  linkedListOfUndoBases.emplace_back(undoBaseItem);
  // An object that changes again after an earlier step switched its listener off (a tile
  // brought back and left once more, a rock pushed again) must be reachable by the undo again.
  auto* listener = undoBaseItem->GetObject().GetComponent<UndoEventListener>();
  if (listener && undoBaseItem->Enabled() && !listener->Enabled()) listener->SetEnabled(true);
}

bool UndoManager::ChangedInLatestStep(const UndoBase& base) const {
  return std::find(linkedListOfUndoBases.begin(), linkedListOfUndoBases.end(), Handle<UndoBase>(&base)) !=
         linkedListOfUndoBases.end();
}

void UndoManager::FillLatestStep(std::vector<UndoBase*>& step) const {
  step.clear();
  for (const Handle<UndoBase>& handle : linkedListOfUndoBases) {
    UndoBase* base = handle.Get();
    if (base && std::find(step.begin(), step.end(), base) == step.end()) step.push_back(base);
  }
  SortByHierarchy(step, step.size());
}

UndoReadiness UndoManager::LatestStepReadiness() const {
  bool any = false;
  for (const Handle<UndoBase>& handle : linkedListOfUndoBases) any = any || handle.Get();
  if (!any) return UndoReadiness::NOTHING_TO_UNDO;
  // Taking back half a step would leave a state no step could make: wait until it has settled.
  bool walking = false;
  GetWorld().ForEachObjectOfType<ActorMovement>([&](ActorMovement& actor) { walking = walking || actor.currentlyWalking; });
  if (walking) return UndoReadiness::STILL_MOVING;
  // A base registered twice is asked twice: the answer is the same.
  for (const Handle<UndoBase>& handle : linkedListOfUndoBases) {
    UndoBase* base = handle.Get();
    if (base && !base->ReadyToTakeBack()) {
      return base->MovedOnSince() ? UndoReadiness::MOVED_ON : UndoReadiness::STILL_MOVING;
    }
  }
  return UndoReadiness::READY;
}

void UndoManager::TakeBackLatestStep() {
  if (_takingBack || LatestStepReadiness() != UndoReadiness::READY) return;
  _takingBack = true;
  FillLatestStep(_latestStep);
  // Every base still sees the whole step while it acts (a pusher's tile to step back to is one
  // of the step's tiles); then the step is gone.
  for (UndoBase* base : _latestStep) base->TakeBack();
  linkedListOfUndoBases.erase(std::remove_if(linkedListOfUndoBases.begin(), linkedListOfUndoBases.end(),
                                             [&](const Handle<UndoBase>& h) {
                                               return !h || std::find(_latestStep.begin(), _latestStep.end(), h.Get()) !=
                                                                _latestStep.end();
                                             }),
                              linkedListOfUndoBases.end());
  _latestStep.clear();
  _takingBack = false;
  ++_stepsTakenBack;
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
  const size_t count = CopyPendingIntoTempArray();
  SortByHierarchy(tempArray, count);
  const UndoHistory::Step step(tempArray.data(), count);
  for (const Handle<UndoBase>& base : step) SwitchOffListenerOf(*base);
  undoBasesHistory.Append(step);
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
