#pragma once
// Tiny levels for the flow tests. A FlowScene is a level of the shipped prefabs (LevelFixture:
// the swipe input, and rows of tiles, the player and imitators placed with AddRows) with a
// fresh store and analytics service, a build list of small scenes held in memory (so that build
// indices, scene loads and the scene count are real), a camera and canvases.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/actors/base_npc.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/imitator_tap_reactable.h"
#include "game/flow/levels.h"
#include "game/services/analytics_service.h"
#include "tests/support/level_fixture.h"

namespace tf::flowtest {

inline constexpr float kActorHeight = testsupport::LevelFixture::kActorHeight;
inline constexpr int kRockLayer = 8;
inline constexpr int kTapLayer = 9;
inline constexpr int kTileLayer = 10;
inline constexpr int kTriggerLayer = 11;
inline constexpr int kPlayerLayer = 14;
inline constexpr int kImitatorLayer = 17;

using testsupport::LevelFixture;
using testsupport::LevelParts;
using testsupport::PlayerParts;
using testsupport::PositionOf;

// The parts of a placed Imitator prefab.
struct ImitatorParts {
  Object* object = nullptr;
  ActorMovement* movement = nullptr;
  ActorRotator* rotator = nullptr;
  Animator* animator = nullptr;
  Imitator* imitator = nullptr;
  ImitatorMovement* imitation = nullptr;
  ImitatorTapReactable* tap = nullptr;
  Object* tapTarget = nullptr;
  Object* marker = nullptr;
};

// An empty scene file, or one with the given objects.
inline std::string SceneText(const std::string& objects = "") { return "{ \"objects\": [" + objects + "] }"; }

class FlowScene : public LevelFixture {
 public:
  SceneManager& scenes = world.GetModule<SceneManager>();
  MemoryContent content;
  RecordingAnalyticsService* analytics = nullptr;
  ScopedLogCapture log;

  // sceneCount scenes "scenes/Scene<i>.json", each empty until SetScene gives it objects.
  explicit FlowScene(int sceneCount = 3) {
    Store::SetCurrent(std::make_unique<MemoryStore>());
    auto service = std::make_unique<RecordingAnalyticsService>();
    analytics = service.get();
    AnalyticsService::SetCurrent(std::move(service));
    world.GetModule<UiSystem>();
    scenes.SetContentSource(&content);
    std::vector<std::string> build;
    for (int i = 0; i < sceneCount; ++i) {
      build.push_back(ScenePath(i));
      content.Add(ScenePath(i), SceneText());
    }
    scenes.SetBuildList(build);
  }
  ~FlowScene() {
    Store::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
  }

  static std::string ScenePath(int index) { return "scenes/Scene" + std::to_string(index) + ".json"; }
  // The progress as the registry stores it (by scene name, under the "_BY_SCENE" key of
  // `identifier`), seen as a map over this build's indices; scenes of no index are left out.
  std::map<int32_t, bool> StoredProgress(const std::string& identifier = Levels::kDefaultIdentifier) {
    Levels::ScenesMap byScene;
    std::string why;
    std::vector<std::string> bad;
    Levels::DecodeScenes(Store().GetString(identifier + Levels::kScenesSuffix), byScene, why, bad);
    std::map<int32_t, bool> byIndex;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
      const auto it = byScene.find("Scene" + std::to_string(i));
      if (it != byScene.end()) byIndex[i] = it->second;
    }
    const int count = scenes.SceneCount();
    const auto last = byScene.find("Scene" + std::to_string(count - 1) + Levels::kFinishedSuffix);
    if (last != byScene.end()) byIndex[count] = last->second;
    return byIndex;
  }
  // Progress stored as the registry stores it, given by build index.
  void SeedProgress(const std::map<int32_t, bool>& byIndex) {
    Levels::ScenesMap byScene;
    const int count = scenes.SceneCount();
    for (const auto& [index, open] : byIndex) {
      // The place after the last scene is that scene's "finished" entry.
      const std::string name = index < count ? "Scene" + std::to_string(index)
                                             : "Scene" + std::to_string(count - 1) + Levels::kFinishedSuffix;
      byScene[name] = open;
    }
    Store().SetString(std::string(Levels::kDefaultIdentifier) + Levels::kScenesSuffix, Levels::EncodeScenes(byScene));
  }
  void SetScene(int index, const std::string& objects) { content.Add(ScenePath(index), SceneText(objects)); }
  void AddFile(const std::string& path, const std::string& text) { content.Add(path, text); }
  // Loads a build index at once; the level's objects and those built in C++ before are replaced.
  void Load(int index) { ASSERT_TRUE(scenes.LoadNow(index)) << ErrorsText(); }
  std::string ErrorsText() const {
    std::string all;
    for (const auto& line : scenes.LastErrors().Lines()) all += line + "\n";
    return all;
  }
  KeyValueStore& Store() { return Store::Current(); }

  // ---- level pieces ----
  // An imitator that copies the player (I) or one that does not (C), on a tile.
  static LevelParts Twins(LevelParts parts = {}) {
    parts.legend.emplace('C', std::vector<nlohmann::json>{"Tile", LevelFixture::StillTwin()});
    return parts;
  }
  void Rows(std::vector<std::string> rows, LevelParts parts = {}) { AddRows(std::move(rows), Twins(std::move(parts))); }

  ImitatorParts Imitator(const std::string& id) {
    ImitatorParts p;
    p.object = &Get(id);
    p.imitation = &Get<ImitatorMovement>(id);
    p.movement = p.imitation;
    p.rotator = &Get<ActorRotator>(id);
    p.animator = &Get<Animator>(id);
    p.imitator = &Get<tf::Imitator>(id);
    p.tapTarget = &Get(id + "/TapTarget");
    p.tap = &Get<ImitatorTapReactable>(id + "/TapTarget");
    p.marker = &Get(id + "/Marker");
    return p;
  }
  // The imitator standing at world (x, 0, z), as the rows placed it.
  ImitatorParts ImitatorAt(int x, int z) {
    const int c = ColumnOf(x), r = RowOf(z);
    Object* twin = Find(CellId("imitator", c, r));
    return Imitator(twin ? CellId("imitator", c, r) : CellId("on1", c, r));
  }

  // An orthographic camera high above the level, looking straight down.
  Camera& AddCamera(const char* name = "Main Camera", Object* parent = nullptr) {
    Object& o = world.CreateObject(name, parent);
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({0.f, 20.f, 0.f});
    o.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
    Camera& cam = o.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 6.f;
    return cam;
  }

  // A full-screen canvas with one button in its middle.
  Object& AddCanvasWithButton(const std::string& name, Object* parent = nullptr) {
    Object& canvas = world.CreateObject(name, parent);
    canvas.AddComponent<Canvas>();
    Object& button = world.CreateObject(name + "Button", &canvas);
    button.AddComponent<RectTransform>().sizeDelta = {400.f, 200.f};
    button.AddComponent<Button>();
    return canvas;
  }
};

}  // namespace tf::flowtest
