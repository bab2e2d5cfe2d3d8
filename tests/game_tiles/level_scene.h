/*
 * Builds playable test levels in code: the constructor prepares the world and its input, Row lays
 * tiles, and Player or Imitator then puts an actor on a tile that is already there. Both actors
 * come out of the one Actor template and differ in tag, body layer, movement component and what
 * the caller adds. The returned movement component is the test's handle on the actor.
 */
#pragma once
// A tiny level with a real player (and twins): movement, rotator, tile monitor, ground checker and the
// obstacle checkers, driven by synthetic touches through the real gesture recognizers.
#include <string>

#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player.h"
#include "game/actors/player_movement.h"
#include "game/input/swipes.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/sensing/unusual_trigger_checker.h"
#include "tests/game_tiles/tile_scene.h"

namespace tf::test {

inline constexpr float kWalkSpeed = 2.f;
inline constexpr float kPushSpeed = 2.f;
// The obstacle checkers look out at the height of the rocks' and the actors' middles.
inline constexpr float kCheckerHeight = 0.3f;
// Layers are indices and masks hold one bit per layer, so each index is shifted before the two are
// joined.
inline constexpr int32_t kActorMask = (1 << kPlayerLayer) | (1 << kImitatorLayer);

class LevelScene : public TileScene {
 public:
  LevelScene() {
    // These flags are static and outlive a scene, so what one test left behind is reset before the
    // next builds anything.
    Swipes::ClearPendingSwipe();
    Swipes::longPressOn = false;
    PlayerMovement::playerCanMove = true;
    world.GetModule<PhysicsWorld>();
    world.GetModule<GestureSystem>();
    Build([&] { world.CreateObject("Swipes").AddComponent<Swipes>(); });
  }

  // Tiles at x = x0..x1 on z = 0.
  void Row(int x0, int x1) {
    // Both ends are included: Row(0, 3) lays four tiles, and x0 greater than x1 lays none.
    for (int x = x0; x <= x1; ++x) Tile(x, 0);
  }
  SingleTile& TileAt(int x, int z) {
    // Tiles are found by name, (2, 0) as "tile_2_0", so the tile must have been laid before it is
    // asked for.
    return *world.Find("tile_" + std::to_string(x) + "_" + std::to_string(z))->GetComponent<SingleTile>();
  }

  PlayerMovement& Player(int x, int z) {
    // The tf:: is needed because inside this class Player names the method.
    return Actor<PlayerMovement>("Player", kPlayerLayer, x, z, [](Object& o) { o.AddComponent<tf::Player>(); });
  }
  // A twin that copies every move of the player from where it stands.
  ImitatorMovement& Imitator(int x, int z) {
    ImitatorMovement& twin = Actor<ImitatorMovement>("Imitator", kImitatorLayer, x, z, [](Object&) {});
    twin.imitatePlayerMovement = true;
    return twin;
  }

 private:
  template <class Movement, class AddOwn>
  Movement& Actor(const char* tag, int bodyLayer, int x, int z, AddOwn addOwn) {
    // Filled in by the lambda and dereferenced at the end, so Build has to run the lambda before
    // it returns.
    Movement* movement = nullptr;
    Build([&] {
      Object& o = world.CreateObject(tag);
      o.SetTag(tag);
      o.GetTransform().SetPosition(On(TileAt(x, z), kActorHeight));
      o.AddComponent<ActorRotator>().turningStep = 20.f;
      auto& monitor = o.AddComponent<TileMonitor>();
      monitor.tileMask = kTileMask;
      monitor._finishPointTag = "FinishPoint";
      // Runs before the movement component is added, so a Player component is already on the
      // object by then.
      addOwn(o);
      movement = &o.AddComponent<Movement>();
      movement->moveSpeed = kWalkSpeed;
      movement->rockPushMoveSpeed = kPushSpeed;

      Object& ground = world.CreateObject("GroundChecker", &o);
      ground.SetTag("GroundChecker");
      // Undoes the height the actor was raised by, bringing the trigger back down to the tile.
      ground.GetTransform().SetLocalPosition({0.f, -kActorHeight, 0.f});
      auto& trigger = ground.AddComponent<BoxCollider>();
      trigger.size = {0.3f, 0.2f, 0.3f};
      trigger.isTrigger = true;
      ground.AddComponent<GroundCheckerData>();

      Object& body = world.CreateObject("Body", &o);
      // The actor's layer goes on this child, which carries the solid box, and not on the root.
      body.SetLayer(bodyLayer);
      auto& box = body.AddComponent<BoxCollider>();
      // With a height of 0.8 the box spans 0.1 to 0.9 above the actor's origin, which takes in
      // kCheckerHeight at 0.3.
      box.center = {0.f, 0.5f, 0.f};
      box.size = {0.3f, 0.8f, 0.3f};

      Object& checkers = world.CreateObject("Checkers", &o);
      checkers.GetTransform().SetLocalPosition({0.f, kCheckerHeight, 0.f});
      auto& rocks = checkers.AddComponent<RockChecker>();
      rocks._rockLayer = kRockMask;
      rocks._tileMask = kTileMask;
      auto& npcs = checkers.AddComponent<NpcChecker>();
      npcs._npcOrPlayerLayer = kActorMask;
      npcs.obstacleLayersList = {"Player", "Imitator"};
      checkers.AddComponent<UnusualTriggerChecker>()._unusualLayer = 1 << 11;
    });
    return *movement;
  }
};

}  // namespace tf::test
