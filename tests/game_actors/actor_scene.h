#pragma once
// A tiny level for the actor tests: tiles one unit apart on the "Tile" layer, a player with its
// ground checker, tile monitor, rotator and animator, and a Swipes component fed with synthetic
// touches through the real gesture recognizers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/input/swipes.h"
#include "game/rocks/rock_entity.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/unusual_trigger_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/tiles/single_tile.h"
#include "tests/game_actors/test_animators.h"
#include "tests/support/scene_driver.h"
#include "tests/support/shipped_project.h"

namespace tf::testing {

inline constexpr float kPlayerHeight = 0.2f;  // pivot above the tile's centre
inline constexpr int kTileLayer = 10;
inline constexpr int kRockLayer = 8;
inline constexpr int kTriggerLayer = 11;
inline constexpr int kImitatorLayer = 17;
inline constexpr float kCheckerHeight = 0.1f;  // the obstacle rays run this far above the pivot

struct PlayerParts {
  Object* object = nullptr;
  PlayerMovement* movement = nullptr;
  ActorRotator* rotator = nullptr;
  TileMonitor* monitor = nullptr;
  Player* player = nullptr;
  PlayerAnimator* animator = nullptr;
  Animator* controller = nullptr;
  GroundCheckerData* ground = nullptr;
  RockChecker* rocks = nullptr;
  NpcChecker* npcs = nullptr;
  UnusualTriggerChecker* unusual = nullptr;
};

class ActorScene : public testsupport::SceneDriver {
 public:
  ActorScene() {
    tf::test::ApplyShippedProject();
    Swipes::ClearPendingSwipe();
    Swipes::longPressOn = false;
    PlayerMovement::playerCanMove = true;
    world.GetModule<PhysicsWorld>();
    world.GetModule<GestureSystem>();
  }

  // A plain tile at grid (x, z), its centre at y 0.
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

  // Tiles from (x0, z0) to (x1, z1) inclusive.
  void AddTiles(int x0, int z0, int x1, int z1) {
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) AddTile(x, z);
  }

  // The player standing on grid (x, z). Built whole before any of it wakes, as a scene is.
  PlayerParts AddPlayer(int x, int z, float moveSpeed = 2.f, float turningStep = 20.f,
                        const std::function<void(PlayerParts&)>& configure = {}) {
    world.SuspendAwake();
    PlayerParts p;
    Object& o = world.CreateObject("Player");
    o.SetTag("Player");
    o.GetTransform().SetPosition({float(x), kPlayerHeight, float(z)});
    p.object = &o;
    p.controller = &AddCharacterAnimator(o);
    p.animator = &o.AddComponent<PlayerAnimator>();
    p.rotator = &o.AddComponent<ActorRotator>();
    p.rotator->turningStep = turningStep;
    p.monitor = &o.AddComponent<TileMonitor>();
    p.monitor->tileMask = 1 << kTileLayer;
    p.monitor->_finishPointTag = "FinishPoint";
    p.player = &o.AddComponent<Player>();
    p.movement = &o.AddComponent<PlayerMovement>();
    p.movement->moveSpeed = moveSpeed;
    p.movement->rockPushMoveSpeed = 1.f;

    Object& ground = world.CreateObject("GroundChecker", &o);
    ground.SetTag("GroundChecker");
    ground.GetTransform().SetLocalPosition({0.f, -0.1f, 0.f});
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetSize(Vec3{0.2f});
    box.SetIsTrigger(true);
    p.ground = &ground.AddComponent<GroundCheckerData>();

    p.rocks = &AddOnChild<RockChecker>(o, "RockChecker", kCheckerHeight);
    p.rocks->_rockLayer = 1 << kRockLayer;
    p.rocks->_tileMask = 1 << kTileLayer;
    p.npcs = &AddOnChild<NpcChecker>(o, "NpcChecker", kCheckerHeight);
    p.npcs->_npcOrPlayerLayer = 1 << kImitatorLayer;
    p.npcs->obstacleLayersList = {"Imitator"};
    p.unusual = &AddOnChild<UnusualTriggerChecker>(o, "UnusualChecker", kCheckerHeight);
    p.unusual->_unusualLayer = 1 << kTriggerLayer;
    p.unusual->obstacleLayersList = {"Trigger"};

    // The body that the tiles' upward rays see (layer 14).
    Object& body = world.CreateObject("Body", &o);
    body.SetLayer(14);
    body.AddComponent<BoxCollider>().SetSize({0.3f, 0.6f, 0.3f});

    if (configure) configure(p);
    world.ResumeAwake();
    return p;
  }

  // A rock standing on the tile at grid (x, z).
  RockEntity& AddRock(int x, int z) {
    world.SuspendAwake();
    Object& o = world.CreateObject("Rock");
    o.SetTag("Rock");
    o.SetLayer(kRockLayer);
    o.GetTransform().SetPosition({float(x), 0.3f, float(z)});
    o.AddComponent<BoxCollider>().SetSize(Vec3{0.9f});
    RockEntity& rock = o.AddComponent<RockEntity>();
    world.ResumeAwake();
    return rock;
  }

  // A character (not an imitator) standing at grid (x, z), on the characters' layer.
  Object& AddCharacter(int x, int z) {
    Object& npc = world.CreateObject("Npc");
    npc.GetTransform().SetPosition({float(x), kPlayerHeight, float(z)});
    Object& body = world.CreateObject("Body", &npc);
    body.SetLayer(kImitatorLayer);
    body.GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
    body.AddComponent<BoxCollider>().SetSize({0.3f, 0.6f, 0.3f});
    return npc;
  }

  Swipes& AddSwipes() { return world.CreateObject("Swipes").AddComponent<Swipes>(); }
};

inline Vec3 PositionOf(const Object& o) { return o.GetTransform().Position(); }

}  // namespace tf::testing
