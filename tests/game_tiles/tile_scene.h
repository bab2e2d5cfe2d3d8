#pragma once
// Tiny scenes of tiles, rocks and stand-in actors, built the way a level builds them (fields set
// before anything wakes), for the tile, rock and undo tests.
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/data/project.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/rocks/rock_entity.h"
#include "game/tiles/single_tile.h"
#include "game/undo/game_event.h"
#include "game/undo/rock_undo.h"
#include "game/undo/single_tile_undo.h"
#include "game/undo/undo_event_listener.h"
#include "game/undo/undo_manager.h"
#include "game/undo/undo_move_data.h"
#include "tests/support/scene_driver.h"
#include "tests/support/shipped_project.h"

namespace tf::test {

inline constexpr int kRockLayer = 8;
inline constexpr int kTileLayer = 10;
inline constexpr int kPlayerLayer = 14;
inline constexpr int kLockedLayer = 16;
inline constexpr int kImitatorLayer = 17;
inline constexpr int32_t kTileMask = 1 << kTileLayer;
inline constexpr int32_t kRockMask = 1 << kRockLayer;
// Tiles are thin boxes centred on their position; rocks and actors stand on them.
inline constexpr float kTileHeight = 0.4f;
inline constexpr float kRockHeight = 0.3f;
inline constexpr float kActorHeight = 0.2f;

class TileScene : public testsupport::SceneDriver {
 public:
  TileScene() {
    tf::test::ApplyShippedProject();
    world.GetTime().fixedStep = 1.f / 60.f;
    points->UndoPoints = 3;
    Build([&] { manager = &world.CreateObject("UndoManager").AddComponent<UndoManager>(); });
  }

  template <class F>
  void Build(F&& f) {
    world.SuspendAwake();
    f();
    world.ResumeAwake();
  }

  // A plain tile at grid cell (x, z); T may be a tile subclass.
  template <class T = SingleTile>
  T& Tile(int x, int z, float y = 0.f, const std::string& tag = "Untagged") {
    T* tile = nullptr;
    Build([&] {
      Object& o = world.CreateObject("tile_" + std::to_string(x) + "_" + std::to_string(z));
      o.SetLayer(kTileLayer);
      o.SetTag(tag);
      o.GetTransform().SetPosition({float(x), y, float(z)});
      o.GetTransform().SetLocalScale(Vec3(SingleTile::kFullScale));
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {1.f, kTileHeight, 1.f};
      box.isTrigger = true;
      AddUndo<SingleTileUndo>(o);
      tile = &o.AddComponent<T>();
      tile->_rockMask = kRockMask;
    });
    return *tile;
  }

  RockEntity& Rock(const SingleTile& on, const std::string& name = "rock") {
    RockEntity* rock = nullptr;
    Build([&] {
      Object& o = world.CreateObject(name);
      o.SetTag("Rock");
      o.SetLayer(kRockLayer);
      o.GetTransform().SetPosition(On(on, kRockHeight));
      auto& box = o.AddComponent<BoxCollider>();
      box.center = {0.f, 0.2f, 0.f};
      box.size = Vec3(0.9f);
      auto& body = o.AddComponent<Rigidbody>();
      body.isKinematic = false;
      body.useGravity = false;
      rock = &o.AddComponent<RockEntity>();
      AddUndo<RockUndo>(o);
    });
    return *rock;
  }

  // Something that stands on a tile like an actor: a body collider on the actor layer under a
  // tagged root, and a ground checker whose trigger volume overlaps the tile.
  Object& StandIn(const SingleTile& on, const std::string& tag = "Player", int layer = kPlayerLayer) {
    Object* root = nullptr;
    Build([&] {
      root = &world.CreateObject(tag);
      root->SetTag(tag);
      root->GetTransform().SetPosition(On(on, kActorHeight));
      Object& body = world.CreateObject("Body", root);
      body.SetLayer(layer);
      auto& box = body.AddComponent<BoxCollider>();
      box.center = {0.f, 0.5f, 0.f};
      box.size = {0.6f, 0.8f, 0.6f};
      Object& checker = world.CreateObject("GroundChecker", root);
      checker.SetTag("GroundChecker");
      checker.GetTransform().SetLocalPosition({0.f, -kActorHeight, 0.f});
      auto& trigger = checker.AddComponent<BoxCollider>();
      trigger.size = {0.3f, 0.2f, 0.3f};
      trigger.isTrigger = true;
    });
    return *root;
  }

  static Vec3 On(const SingleTile& tile, float height) {
    const Vec3 p = tile.GetTransform().Position();
    return {p.x, p.y + height, p.z};
  }

  // Whole frames covering at least `seconds` of game time.
  void Wait(float seconds) {
    const double until = world.GetTime().time + seconds - 1e-6;
    while (world.GetTime().time < until) world.Step();
  }

  std::shared_ptr<GameEvent> undoEvent = std::make_shared<GameEvent>();
  std::shared_ptr<UndoMoveData> points = std::make_shared<UndoMoveData>();
  UndoManager* manager = nullptr;

 private:
  template <class U>
  void AddUndo(Object& o) {
    auto& undo = o.AddComponent<U>();
    undo.undoMoveData = points;
    auto& listener = o.AddComponent<UndoEventListener>();
    listener.gameEvent = undoEvent;
    listener.undoMoveData = points;
  }
};

}  // namespace tf::test
