#pragma once
// Collects the undo bases that change during each actor step and closes the step when the next
// one begins: the registrations become one history entry (ordered by hierarchy) and their undo
// listeners are switched off, so a later undo no longer reaches them. Survives scene loads.
//
// The registrations since the last step closed are the latest step: what an undo takes back, all
// of it at once, and only while the level stands still (no actor walking, no rock of the step
// sliding). Once taken back they are gone, so a second undo finds nothing to take back.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_manager.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"
#include "game/undo/undo_history.h"

namespace tf {

class UndoBase;

enum class UndoReadiness {
  READY,
  // No change was registered since the last step closed (the level just started, the step just
  // began, or its changes were already taken back).
  NOTHING_TO_UNDO,
  // An actor is still walking or a rock of the step still slides.
  STILL_MOVING,
  // Something the undo does not take back has moved what the step changed (a moving tile or an
  // elevator carried a pushed rock, or the tile its pusher stands on, away): never ready again.
  MOVED_ON,
};

class UndoManager : public Component {
  TF_COMPONENT(UndoManager)

 public:
  // The live manager, or null.
  static UndoManager* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Rebuilds the per-scene state: history and pending registrations are dropped and the new
  // scene's undo bases collected.
  void OnSceneLoaded(const std::string& sceneName, int buildIndex);

  void RegisterActionForUndo(UndoBase* undoBaseItem);
  void HandleUndoBases();
  // This step's registrations in registration order, destroyed ones left out.
  std::vector<Handle<UndoBase>> CreateCopyOfMoves();
  void DisableNotNeededUndoBases();
  void EnableNeededUndos();
  void UpdateUndoHistory() {}

  bool ChangedInLatestStep(const UndoBase& base) const;
  UndoReadiness LatestStepReadiness() const;
  // Every change of the latest step taken back (tiles before rocks); nothing unless READY.
  void TakeBackLatestStep();
  // Steps taken back since the scene started, so a caller can tell whether an undo acted.
  int32_t StepsTakenBack() const { return _stepsTakenBack; }

  UndoHistory undoBasesHistory;
  std::vector<Handle<UndoBase>> linkedListOfUndoBases;
  std::vector<Handle<UndoBase>> allUndoBasesOnScene;
  std::vector<Handle<UndoBase>> tempArray;

 private:
  static SingletonSlot<UndoManager> _instance;
  void ResetSceneState();
  void CollectUndoBases();
  size_t CopyPendingIntoTempArray();
  bool IsInstance() const { return _instance.Holds(*this); }
  // This step's live registrations, each once, ordered by hierarchy.
  void FillLatestStep(std::vector<UndoBase*>& step) const;
  std::vector<UndoBase*> _latestStep;  // reused by each undo, reserved at load
  bool _takingBack = false;
  SceneLoadedSubscription _sceneLoaded;
  int32_t _stepsTakenBack = 0;
};

}  // namespace tf
