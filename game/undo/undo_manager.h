#pragma once
// Collects the undo bases that change during each actor step and closes the step when the next
// one begins: the registrations become one history entry (ordered by hierarchy) and their undo
// listeners are switched off, so a later undo no longer reaches them. Survives scene loads.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_manager.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class UndoBase;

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

  std::vector<std::vector<Handle<UndoBase>>> undoBasesHistory;
  std::vector<Handle<UndoBase>> linkedListOfUndoBases;
  std::vector<Handle<UndoBase>> allUndoBasesOnScene;
  std::vector<Handle<UndoBase>> tempArray;

 private:
  static SingletonSlot<UndoManager> _instance;
  void ResetSceneState();
  void CollectUndoBases();
  size_t CopyPendingIntoTempArray();
  bool IsInstance() const { return _instance.Holds(*this); }
  SceneLoadedSubscription _sceneLoaded;
};

}  // namespace tf
