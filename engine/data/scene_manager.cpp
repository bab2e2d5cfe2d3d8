/*
 * Swaps the world's loaded scene for another and tells listeners about it. Loads by index, path or
 * text meet in LoadTextNow, which prepares the whole scene first and calls Replace only if that
 * succeeded, so a failed load leaves the current objects alone. A deferred request waits in
 * _pending until the SceneLoad phase of a later frame; LoadNow and LoadFileNow defer too while a
 * frame's hooks or the listeners are running. The listener list is held by shared_ptr here and by
 * weak_ptr in the subscriptions, which is why either side may go first.
 */
#include "engine/data/scene_manager.h"

#include "engine/core/log.h"
#include "engine/data/build_list.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"

namespace tf {

namespace detail {
// Id 0 is never given out, because a subscription uses it to mean that it holds nothing. The owned
// flag is kept apart from the handle, since an entry without an owner and one whose owner has died
// both give a null handle. While raising is above zero, entries may be added at the end but not
// erased.
struct SceneLoadedListeners {
  struct Entry {
    uint64_t id = 0;
    bool owned = false;
    Handle<Component> owner;
    SceneLoadedCallback callback;  // empty once removed
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;
  int raising = 0;

  void Remove(uint64_t id) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->id != id) continue;
      // While raising, entries stay in place and are dropped afterwards.
      if (raising > 0) {
        it->callback = nullptr;
      } else {
        entries.erase(it);
      }
      return;
    }
  }
  // Runs only at the end of Raise, so entries of dead owners stay in the list, skipped, until the
  // next notification.
  void Compact() {
    std::erase_if(entries, [](const Entry& e) { return !e.callback || (e.owned && !e.owner.Get()); });
  }
};
}  // namespace detail

// ---- subscription ----

SceneLoadedSubscription::SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept
    : _listeners(std::move(other._listeners)), _id(other._id) {
  other._id = 0;
}

SceneLoadedSubscription& SceneLoadedSubscription::operator=(SceneLoadedSubscription&& other) noexcept {
  if (this != &other) {
    // The subscription held so far is ended first; otherwise its id would be overwritten and its
    // callback could no longer be removed.
    Unsubscribe();
    _listeners = std::move(other._listeners);
    _id = other._id;
    other._id = 0;
  }
  return *this;
}

void SceneLoadedSubscription::Unsubscribe() {
  // Does nothing when the list is gone or the id is 0, so calling it twice is harmless.
  if (auto list = _listeners.lock()) list->Remove(_id);
  _listeners.reset();
  _id = 0;
}

bool SceneLoadedSubscription::Active() const { return _id != 0 && !_listeners.expired(); }

// ---- manager ----

SceneManager::SceneManager(World& world) : _world(world), _listeners(std::make_shared<detail::SceneLoadedListeners>()) {
  world.Subscribe(FramePhase::Input, *this);
  world.Subscribe(FramePhase::SceneLoad, *this);
}

SceneManager::~SceneManager() = default;

ContentSource& SceneManager::Source() const { return _source ? *_source : DiskContentSource(); }

const std::vector<std::string>& SceneManager::BuildScenes() {
  if (!_build) {
    ContentErrors errors;
    _build = LoadBuildList(Source(), errors);
    if (!_build) {
      errors.Log();
      // A failed read is kept as an empty list, so the file is not read and reported again on
      // every call. IndexOf stores only a successful read, which leaves the reporting to this
      // method.
      _build.emplace();
    }
  }
  return *_build;
}

int SceneManager::SceneCount() { return static_cast<int>(BuildScenes().size()); }

void SceneManager::SetBuildList(std::vector<std::string> scenes) { _build = std::move(scenes); }

bool SceneManager::InBuild(int buildIndex) {
  if (buildIndex >= 0 && buildIndex < SceneCount()) return true;
  ContentProblems::Note();
  Log::ErrorF("Scene build index {} is not in the build ({} scenes): loads nothing; the current scene stays",
              buildIndex, SceneCount());
  return false;
}

bool SceneManager::LoadSceneAsync(int buildIndex) {
  if (!InBuild(buildIndex)) return false;
  // The frame number lets OnPhase hold the request back until a later frame.
  _pending = Request{buildIndex, BuildScenes()[static_cast<size_t>(buildIndex)], _world.GetTime().frameCount};
  return true;
}

int SceneManager::IndexOf(const std::string& contentPath) {
  // A scene loaded by path needs no build list; a missing one is not worth a message here.
  if (!_build) {
    ContentErrors ignored;
    if (auto build = LoadBuildList(Source(), ignored)) _build = std::move(build);
  }
  if (!_build) return -1;
  for (size_t i = 0; i < _build->size(); ++i) {
    if ((*_build)[i] == contentPath) return static_cast<int>(i);
  }
  return -1;
}

bool SceneManager::LoadSceneAsync(const std::string& contentPath) {
  _pending = Request{IndexOf(contentPath), contentPath, _world.GetTime().frameCount};
  return true;
}

bool SceneManager::LoadNow(int buildIndex) {
  if (!InBuild(buildIndex)) return false;
  if (_inFrame || _raising) return LoadSceneAsync(buildIndex);
  return LoadPath(BuildScenes()[static_cast<size_t>(buildIndex)], buildIndex);
}

bool SceneManager::LoadFileNow(const std::string& contentPath) {
  if (_inFrame || _raising) return LoadSceneAsync(contentPath);
  return LoadPath(contentPath, IndexOf(contentPath));
}

bool SceneManager::LoadPath(const std::string& path, int buildIndex) {
  std::string whyNot;
  auto bytes = Source().Read(path, whyNot);
  if (!bytes) {
    _lastErrors.Clear();
    _lastErrors.Add(path, "-", "-", "cannot read the scene: " + whyNot);
    _lastErrors.Log();
    Log::ErrorF("Scene '{}' loads nothing; the current scene stays", path);
    return false;
  }
  return LoadTextNow(*bytes, path, buildIndex);
}

bool SceneManager::LoadTextNow(std::string_view bytes, const std::string& file, int buildIndex) {
  _lastErrors.Clear();
  auto prepared = PrepareScene(_world, bytes, file, Source(), _lastErrors);
  if (!prepared) {
    _lastErrors.Log();
    Log::ErrorF("Scene '{}' has errors: loads nothing; the current scene stays", file);
    return false;
  }
  return Replace(*prepared, buildIndex);
}

bool SceneManager::Replace(PreparedScene& scene, int buildIndex) {
  // Reached only after a successful prepare, so a load that fails leaves an earlier request
  // waiting.
  _pending.reset();  // the newest request wins: a load made now supersedes one asked for earlier
  for (Object* root : _world.RootObjects()) {
    if (!root->SurvivesSceneLoad()) _world.Destroy(*root);
  }
  _world.FlushDestroyed();
  ApplyKillHeight(_world);
  // Awake is held during the build so that it can find every object of the scene. The active name
  // and index change after ResumeAwake, so Awake still sees those of the previous scene, while the
  // listeners see the new ones.
  _world.SuspendAwake();
  BuildScene(_world, scene);
  _world.ResumeAwake();
  _activeName = scene.Name();
  _activeIndex = buildIndex;
  Raise();
  return true;
}

SceneLoadedSubscription SceneManager::SubscribeSceneLoaded(SceneLoadedCallback callback) {
  SceneLoadedSubscription sub;
  sub._listeners = _listeners;
  sub._id = _listeners->nextId++;
  _listeners->entries.push_back({sub._id, false, {}, std::move(callback)});
  return sub;
}

void SceneManager::SubscribeSceneLoaded(Component& owner, SceneLoadedCallback callback) {
  _listeners->entries.push_back({_listeners->nextId++, true, Handle<Component>(&owner), std::move(callback)});
}

void SceneManager::Raise() {
  // Keep the list alive even if a callback tears the world down around it.
  auto list = _listeners;
  const std::string name = _activeName;
  const int index = _activeIndex;
  _raising = true;
  ++list->raising;
  // Subscribers added while raising hear the next load.
  const size_t n = list->entries.size();
  // Goes by index because a callback may subscribe and make the vector reallocate; for the same
  // reason each callback is copied before it runs. The index stays valid, since Remove only blanks
  // entries during a raise.
  for (size_t i = 0; i < n; ++i) {
    auto& e = list->entries[i];
    if (!e.callback) continue;
    if (e.owned) {
      Component* owner = e.owner.Get();
      if (!owner) continue;
      SceneLoadedCallback cb = e.callback;  // the entry may move while it runs
      _world.SafeCall(*owner, "scene loaded", [&] { cb(name, index); });
    } else {
      SceneLoadedCallback cb = e.callback;
      // A listener without an owner cannot go through SafeCall, so its exception is logged here
      // and the remaining listeners are still called.
      try {
        cb(name, index);
      } catch (const std::exception& ex) {
        Log::ErrorF("scene loaded: {}", ex.what());
      }
    }
  }
  --list->raising;
  _raising = false;
  if (list->raising == 0) list->Compact();
}

void SceneManager::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) {
    _inFrame = true;
    return;
  }
  if (phase != FramePhase::SceneLoad) return;
  _inFrame = false;
  // A request made in frame 10 is passed over by that frame's own SceneLoad phase and runs in
  // frame 11 at the earliest.
  if (!_pending || _world.GetTime().frameCount <= _pending->requestFrame) return;
  // Taken out before loading, because Replace resets _pending while LoadPath still refers to the
  // path. It also means that a failed load is not tried again each frame.
  const Request request = *_pending;
  _pending.reset();
  LoadPath(request.path, request.buildIndex);
}

}  // namespace tf
