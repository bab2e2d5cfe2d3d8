#pragma once
// Tiny levels for the flow tests. A FlowScene is a world with a fresh store and analytics
// service, a build list of small scenes held in memory (so that build indices, scene loads and
// the scene count are real), and builders for tiles, the player, imitators, a camera and the
// swipe input, fed with synthetic touches through the real gesture recognizers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/base_npc.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/imitator_tap_reactable.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/input/swipes.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/sensing/unusual_trigger_checker.h"
#include "game/services/analytics_service.h"
#include "game/tiles/single_tile.h"
#include "tests/support/scene_driver.h"

namespace tf::flowtest {

inline constexpr float kActorHeight = 0.2f;  // pivot above the tile's centre
inline constexpr float kCheckerHeight = 0.1f;  // the obstacle rays run this far above the pivot
inline constexpr int kTileLayer = 10;
inline constexpr int kTapLayer = 9;
inline constexpr int kRockLayer = 8;
inline constexpr int kTriggerLayer = 11;
inline constexpr int kPlayerLayer = 14;
inline constexpr int kImitatorLayer = 17;

// The parameters the game drives on a character's controller.
inline constexpr std::string_view kCharacterController = R"({
  "parameters": [
    {"name": "Walking", "type": "bool"}, {"name": "WalkingMirror", "type": "bool"},
    {"name": "Pushing", "type": "trigger"}, {"name": "Sitting", "type": "trigger"},
    {"name": "Kneel", "type": "trigger"}, {"name": "PortalWalkIn", "type": "trigger"}
  ],
  "layers": [{ "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true}] }]
})";

inline Animator& AddCharacterAnimator(Object& o) {
  auto loaded = LoadAnimatorController(kCharacterController, "flow_character.json");
  EXPECT_TRUE(loaded) << loaded.ErrorText();
  Animator& animator = o.AddComponent<Animator>();
  animator.SetController(loaded.controller);
  return animator;
}

struct ActorParts {
  Object* object = nullptr;
  ActorMovement* movement = nullptr;
  ActorRotator* rotator = nullptr;
  Animator* animator = nullptr;
};

struct ImitatorParts : ActorParts {
  Imitator* imitator = nullptr;
  ImitatorMovement* imitation = nullptr;
  ImitatorTapReactable* tap = nullptr;
  Object* tapTarget = nullptr;
  Object* marker = nullptr;
};

struct PlayerParts : ActorParts {
  PlayerMovement* playerMovement = nullptr;
  Player* player = nullptr;
};

// An empty scene file, or one with the given objects.
inline std::string SceneText(const std::string& objects = "") { return "{ \"objects\": [" + objects + "] }"; }

class FlowScene : public testsupport::SceneDriver {
 public:
  SceneManager& scenes = world.GetModule<SceneManager>();
  MemoryContent content;
  RecordingAnalyticsService* analytics = nullptr;
  ScopedLogCapture log;

  // sceneCount scenes "scenes/Scene<i>.json", each empty until SetScene gives it objects.
  explicit FlowScene(int sceneCount = 3) {
    Layers::ResetToDefaults();
    Swipes::currentlyEndedDirection = GestureDirection::Any;
    Swipes::longPressOn = false;
    PlayerMovement::playerCanMove = true;
    Store::SetCurrent(std::make_unique<MemoryStore>());
    auto service = std::make_unique<RecordingAnalyticsService>();
    analytics = service.get();
    AnalyticsService::SetCurrent(std::move(service));
    world.GetModule<PhysicsWorld>();
    world.GetModule<UiSystem>();
    world.GetModule<GestureSystem>();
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
  void SetScene(int index, const std::string& objects) { content.Add(ScenePath(index), SceneText(objects)); }
  void AddFile(const std::string& path, const std::string& text) { content.Add(path, text); }
  // Loads a build index at once; the objects built in C++ before are replaced.
  void Load(int index) { ASSERT_TRUE(scenes.LoadNow(index)) << ErrorsText(); }
  std::string ErrorsText() const {
    std::string all;
    for (const auto& line : scenes.LastErrors().Lines()) all += line + "\n";
    return all;
  }
  KeyValueStore& Store() { return Store::Current(); }

  // ---- level pieces ----
  Object& AddTile(int x, int z, const char* tag = nullptr) {
    Object& tile = world.CreateObject("tile_" + std::to_string(x) + "_" + std::to_string(z));
    tile.SetLayer(kTileLayer);
    if (tag) tile.SetTag(tag);
    tile.GetTransform().SetPosition({float(x), 0.f, float(z)});
    tile.GetTransform().SetLocalScale(Vec3{SingleTile::kFullScale});
    tile.AddComponent<BoxCollider>().SetSize({1.f, 0.5f, 1.f});
    tile.AddComponent<SingleTile>();
    return tile;
  }
  void AddRow(int x0, int x1, int z) {
    for (int x = x0; x <= x1; ++x) AddTile(x, z);
  }

  PlayerParts AddPlayer(int x, int z) {
    PlayerParts p;
    BuildActor(p, "Player", "Player", kPlayerLayer, {"Imitator"}, x, z, [&](Object& o) {
      o.AddComponent<PlayerAnimator>();
      p.player = &o.AddComponent<Player>();
      p.playerMovement = &o.AddComponent<PlayerMovement>();
      return static_cast<ActorMovement*>(p.playerMovement);
    });
    return p;
  }

  // An imitator with its tap target (a child on the "TapReactable" layer) and its marker.
  ImitatorParts AddImitator(int x, int z, bool imitate, const std::string& name = "Imitator") {
    ImitatorParts p;
    BuildActor(p, name, "Imitator", kImitatorLayer, {"Player", "Imitator"}, x, z, [&](Object& o) {
      p.imitator = &o.AddComponent<Imitator>();
      p.imitation = &o.AddComponent<ImitatorMovement>();
      p.imitation->imitatePlayerMovement = imitate;
      Object& tap = world.CreateObject("TapTarget", &o);
      tap.SetLayer(kTapLayer);
      tap.GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
      tap.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
      p.tap = &tap.AddComponent<ImitatorTapReactable>();
      p.tapTarget = &tap;
      p.marker = &world.CreateObject("Marker", &o);
      p.marker->SetActive(imitate);
      p.tap->_indicator = p.marker;
      return static_cast<ActorMovement*>(p.imitation);
    });
    return p;
  }

  Swipes& AddSwipes() { return world.CreateObject("Swipes").AddComponent<Swipes>(); }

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

 private:
  // The characters that block an actor are on the layers named in `characters`.
  template <class AddOwn>
  void BuildActor(ActorParts& p, const std::string& name, const char* tag, int bodyLayer,
                  std::vector<std::string> characters, int x, int z, AddOwn addOwn) {
    world.SuspendAwake();  // built whole before any of it wakes, as a scene is
    Object& o = world.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition({float(x), kActorHeight, float(z)});
    p.object = &o;
    p.animator = &AddCharacterAnimator(o);
    p.rotator = &o.AddComponent<ActorRotator>();
    p.rotator->turningStep = 20.f;
    auto& monitor = o.AddComponent<TileMonitor>();
    monitor.tileMask = 1 << kTileLayer;
    monitor._finishPointTag = "FinishPoint";
    p.movement = addOwn(o);
    p.movement->moveSpeed = 2.f;
    p.movement->rockPushMoveSpeed = 1.f;

    Object& ground = world.CreateObject("GroundChecker", &o);
    ground.SetTag("GroundChecker");
    ground.GetTransform().SetLocalPosition({0.f, -0.1f, 0.f});
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetSize(Vec3{0.2f});
    box.SetIsTrigger(true);
    ground.AddComponent<GroundCheckerData>();

    auto& rocks = AddOnChild<RockChecker>(o, "RockChecker", kCheckerHeight);
    rocks._rockLayer = 1 << kRockLayer;
    rocks._tileMask = 1 << kTileLayer;
    auto& npcs = AddOnChild<NpcChecker>(o, "NpcChecker", kCheckerHeight);
    for (const auto& layer : characters) npcs._npcOrPlayerLayer |= 1 << Layers::NameToLayer(layer);
    npcs.obstacleLayersList = std::move(characters);
    auto& unusual = AddOnChild<UnusualTriggerChecker>(o, "UnusualChecker", kCheckerHeight);
    unusual._unusualLayer = 1 << kTriggerLayer;
    unusual.obstacleLayersList = {"Trigger"};

    // The body that the tiles' upward rays see.
    Object& body = world.CreateObject("Body", &o);
    body.SetLayer(bodyLayer);
    body.AddComponent<BoxCollider>().SetSize({0.3f, 0.6f, 0.3f});
    world.ResumeAwake();
  }
};

inline Vec3 PositionOf(const Object& o) { return o.GetTransform().Position(); }

}  // namespace tf::flowtest
