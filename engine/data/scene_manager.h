#pragma once
// Scene loading for one world: the build list, the active scene, asynchronous loads by build
// index, and the scene-loaded notification.
//
// A load replaces every loaded object except those marked to survive
// (Object::SetSurvivesSceneLoad), builds the new scene whole, runs its Awake/OnEnable, then
// raises the notification; the new objects' Start comes in the next frame, before their first
// Update. A scene with errors loads nothing and the current scene stays.
//
//   auto& scenes = world.GetModule<SceneManager>();
//   scenes.LoadSceneAsync(scenes.ActiveSceneBuildIndex() + 1);
//   _loaded = scenes.SubscribeSceneLoaded([this](const std::string& name, int index) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/data/content_error.h"
#include "engine/data/content_source.h"

namespace tf {

class PreparedScene;

using SceneLoadedCallback = std::function<void(const std::string& sceneName, int buildIndex)>;

namespace detail {
struct SceneLoadedListeners;
}

// Ends its subscription when destroyed or reset; safe to outlive the scene manager.
class SceneLoadedSubscription {
 public:
  SceneLoadedSubscription() = default;
  SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept;
  SceneLoadedSubscription& operator=(SceneLoadedSubscription&& other) noexcept;
  SceneLoadedSubscription(const SceneLoadedSubscription&) = delete;
  SceneLoadedSubscription& operator=(const SceneLoadedSubscription&) = delete;
  ~SceneLoadedSubscription() { Unsubscribe(); }
  void Unsubscribe();
  bool Active() const;

 private:
  friend class SceneManager;
  std::weak_ptr<detail::SceneLoadedListeners> _listeners;
  uint64_t _id = 0;
};

class SceneManager final : public WorldModule {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  // The build list, read from content/build.json on first use unless set.
  int SceneCount();
  const std::vector<std::string>& BuildScenes();
  void SetBuildList(std::vector<std::string> scenes);

  const std::string& ActiveSceneName() const { return _activeName; }
  // -1 while nothing is loaded, or for a scene loaded by a path that is not in the build.
  int ActiveSceneBuildIndex() const { return _activeIndex; }

  // Completes a frame or more later, in the frame's scene-load phase. An index outside the build
  // loads nothing and is reported; false then. A later request replaces a pending one.
  bool LoadSceneAsync(int buildIndex);
  bool LoadSceneAsync(const std::string& contentPath);
  bool IsLoading() const { return _pending.has_value(); }

  // At once (tests, the runner's first scene). Called from inside a frame's hooks it would pull
  // objects from under running code, so there it becomes an asynchronous load instead.
  bool LoadNow(int buildIndex);
  bool LoadFileNow(const std::string& contentPath);
  // A scene from bytes; `file` names it in messages and gives the scene its name.
  bool LoadTextNow(std::string_view bytes, const std::string& file, int buildIndex = -1);

  // The problems of the latest load that failed (cleared by the next load).
  const ContentErrors& LastErrors() const { return _lastErrors; }

  [[nodiscard]] SceneLoadedSubscription SubscribeSceneLoaded(SceneLoadedCallback callback);
  // Dropped by itself once the owner is destroyed; nothing to keep.
  void SubscribeSceneLoaded(Component& owner, SceneLoadedCallback callback);

  // Where scene files, prefabs and assets come from (null: the content folder).
  void SetContentSource(ContentSource* source) { _source = source; }
  ContentSource& Source() const;

  void OnPhase(FramePhase phase) override;

 private:
  struct Request {
    int buildIndex = -1;
    std::string path;
    int64_t requestFrame = 0;
  };
  bool InBuild(int buildIndex);
  int IndexOf(const std::string& contentPath);
  bool LoadPath(const std::string& path, int buildIndex);
  bool Replace(PreparedScene& scene, int buildIndex);
  void Raise();

  World& _world;
  ContentSource* _source = nullptr;
  std::optional<std::vector<std::string>> _build;
  std::string _activeName;
  int _activeIndex = -1;
  std::optional<Request> _pending;
  ContentErrors _lastErrors;
  std::shared_ptr<detail::SceneLoadedListeners> _listeners;
  bool _inFrame = false;
  bool _raising = false;
};

}  // namespace tf
