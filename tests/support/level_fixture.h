#pragma once
// A test level made of the shipped prefabs, loaded from grid rows through the real scene loader
// with the shipped project, assets and animators, so that a test sees the tiles, rocks and
// characters a player sees:
//
//   LevelFixture level({"TTT",
//                       "TST"});
//   level.Frames(2);
//   level.Swipe(GestureDirection::DownRight);
//   PlayerMovement& walk = level.Get<PlayerMovement>("player");
//
// Cells (column c, row r) are one unit apart at origin + (c, 0, -r), as in a level's grid; the
// origin is chosen so that the player's cell is the world origin (without a player, the first
// row's first cell is). The fixture's legend:
//
//   T  Tile              S  Tile with the Player on it (id "player")
//   F  FinishTile        R  Tile with a Rock on it ("rock_<c>_<r>")
//   .  nothing           I  Tile with an Imitator on it ("imitator_<c>_<r>")
//
// Tiles are "tile_<c>_<r>". Every level also has the swipe input ("input") and an undo manager
// ("undo"); more objects (a camera rig, a trigger...) come as scene JSON in LevelParts::objects,
// more cell kinds in LevelParts::legend, test-only prefabs in LevelParts::prefabs. AddRows and
// AddToCell place more while the level runs. ResetProcessState runs first, so no earlier test's
// swipe, movement switch or singleton reaches the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/content_path.h"
#include "engine/data/asset_library.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_manager.h"
#include "engine/input/gesture_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/flow/process_state.h"
#include "game/rocks/rock_entity.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/sensing/unusual_trigger_checker.h"
#include "game/tiles/single_tile.h"
#include "tests/support/scene_driver.h"

namespace tf::testsupport {

struct LevelParts {
  // More scene objects, as the JSON of a scene's "objects" list without the brackets.
  std::string objects = {};
  // More (or other) cells: a character and the legend entries placed in its cell, bottom first.
  std::map<char, std::vector<nlohmann::json>> legend = {};
  // Prefab-instance keys for the player (components, overrides...), as JSON.
  std::string player = {};
  // Test-only prefabs by name (JSON), found before the shipped ones: a shipped prefab changed
  // in a way content cannot say (ShippedPrefabWith).
  std::map<std::string, std::string> prefabs = {};
  // Where the first row's first cell is; without it the player's cell (or that first cell) is the
  // world origin.
  std::optional<Vec3> origin = {};
  // A build list of scene paths to play the level in, at `buildIndex` (by default the shipped
  // build, and the level outside it).
  std::vector<std::string> build = {};
  int buildIndex = -1;
};

// The shipped content with a few test prefabs laid over it.
class OverlaidContent final : public ContentSource {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> Read(const std::string& path, std::string& whyNot) override {
    if (auto it = files.find(path); it != files.end()) return it->second;
    return DiskContentSource().Read(path, whyNot);
  }
};

// The parts of the shipped player, fetched from the level by their ids.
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

class LevelFixture : public SceneDriver {
 public:
  // How far above a tile's centre the shipped levels stand characters and rocks.
  static constexpr float kActorHeight = 0.2f;
  static constexpr float kRockHeight = 0.5f;

  explicit LevelFixture(std::vector<std::string> rows = {}, LevelParts parts = {})
      : _previousRoot(ContentRoot()), _rows(std::move(rows)) {
    SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
    ResetProcessState();
    ContentErrors errors;
    if (!LoadProjectFromContent(errors)) ADD_FAILURE() << ErrorsText(errors);
    world.GetModule<PhysicsWorld>();
    world.GetModule<GestureSystem>();
    for (const auto& [name, text] : parts.prefabs) _content.files["prefabs/" + name + ".json"] = text;
    world.GetModule<SceneManager>().SetContentSource(&_content);
    if (!parts.build.empty()) world.GetModule<SceneManager>().SetBuildList(parts.build);
    const std::string text = LevelScene(parts).dump(1);
    if (!world.GetModule<SceneManager>().LoadTextNow(text, "scenes/TestLevel.json", parts.buildIndex)) {
      ADD_FAILURE() << "the test level does not load:\n"
                    << ErrorsText(world.GetModule<SceneManager>().LastErrors()) << text;
    }
  }
  ~LevelFixture() { SetContentRoot(_previousRoot); }
  LevelFixture(const LevelFixture&) = delete;
  LevelFixture& operator=(const LevelFixture&) = delete;

  // Loads more rows next to what is there (after a fixture that had to set up something first,
  // or built objects of its own); the cells are placed as the constructor's are, and the new
  // rows take over TileAt and Cell. The swipe input comes along when a scene load took the first
  // one away.
  void AddRows(std::vector<std::string> rows, LevelParts parts = {}) {
    _rows = std::move(rows);
    for (const auto& [name, text] : parts.prefabs) _content.files["prefabs/" + name + ".json"] = text;
    if (!Find("input")) parts.objects = std::string(kInput) + (parts.objects.empty() ? "" : "," + parts.objects);
    const std::string text = LevelScene(parts, false).dump(1);
    ContentErrors errors;
    if (!LoadSceneAdditive(world, text, "scenes/TestRows.json", _content, errors)) {
      ADD_FAILURE() << "the test rows do not load:\n" << ErrorsText(errors) << text;
    }
  }

  // An object of the level by content id ("player", "tile_1_0", "player/GroundChecker").
  Object* Find(std::string_view id) { return world.GetModule<SceneIds>().Find(id); }
  Object& Get(std::string_view id) {
    if (Object* o = Find(id)) return *o;
    throw std::runtime_error("the test level has no object '" + std::string(id) + "'");
  }
  // The first component of type T on that object.
  template <class T>
  T& Get(std::string_view id) {
    if (T* c = Get(id).GetComponent<T>()) return *c;
    throw std::runtime_error("object '" + std::string(id) + "' of the test level has no such component");
  }
  Object& Tile(int c, int r) { return Get(CellId("tile", c, r)); }
  // The content id of an object of the level ("tile_0_0", "player/GroundChecker").
  std::string IdOf(const Object& o) { return world.GetModule<SceneIds>().IdOf(&o); }
  // The tile whose centre is at world (x, 0, z).
  Object& TileAt(int x, int z) { return Tile(x - int(_origin.x), int(_origin.z) - z); }
  // The cell of world (x, 0, z).
  int ColumnOf(int x) const { return x - int(_origin.x); }
  int RowOf(int z) const { return int(_origin.z) - z; }
  // The parts of a placed Player prefab ("player" is the one on the S cell).
  PlayerParts Player(const std::string& id = "player") {
    PlayerParts p;
    p.object = &Get(id);
    p.movement = &Get<PlayerMovement>(id);
    p.rotator = &Get<ActorRotator>(id);
    p.monitor = &Get<TileMonitor>(id);
    p.player = &Get<tf::Player>(id);
    p.animator = &Get<PlayerAnimator>(id);
    p.controller = &Get<Animator>(id);
    p.ground = &Get<GroundCheckerData>(id + "/GroundChecker");
    p.rocks = &Get<RockChecker>(id + "/RockChecker");
    p.npcs = &Get<NpcChecker>(id + "/NpcChecker");
    p.unusual = &Get<UnusualTriggerChecker>(id + "/UnusualChecker");
    return p;
  }
  // Where a cell is in the world (its tile's centre).
  Vec3 Cell(int c, int r) const { return _origin + Vec3{float(c), 0.f, -float(r)}; }
  // Whole frames covering at least `seconds` of game time.
  void Wait(float seconds) {
    const double until = world.GetTime().time + seconds - 1e-6;
    while (world.GetTime().time < until) world.Step();
  }
  static std::string CellId(const char* grid, int c, int r) {
    return std::string(grid) + "_" + std::to_string(c) + "_" + std::to_string(r);
  }

  // A shipped prefab's JSON with one of its component types replaced (a test subclass of a
  // game type, which content cannot name otherwise).
  static std::string ShippedPrefabWith(const std::string& prefab, const std::string& type, const std::string& replacement) {
    std::string whyNot;
    const auto bytes = ReadFileBytes(std::string(TILEFALL_SOURCE_DIR) + "/content/prefabs/" + prefab + ".json", whyNot);
    if (!bytes) throw std::runtime_error("no shipped prefab " + prefab + ": " + whyNot);
    nlohmann::json doc = nlohmann::json::parse(*bytes);
    bool replaced = false;
    for (auto& component : doc["components"]) {
      if (component["type"] == type) component["type"] = replacement, replaced = true;
    }
    if (!replaced) throw std::runtime_error("prefab " + prefab + " has no " + type);
    return doc.dump();
  }

  // A legend entry: the shipped imitator standing still (it copies nothing, its marker off), as
  // the levels place a twin the player has to switch on.
  static nlohmann::json StillTwin() {
    return {{"prefab", "Imitator"},
            {"transform", OnTile(kActorHeight)},
            {"components", {{{"type", "ImitatorMovement"}, {"imitatePlayerMovement", false}}}},
            {"overrides", {{"Marker", {{"active", false}}}}}};
  }

  // A shared asset as the level loaded it (undo points, events).
  template <class T>
  T& Asset(std::string_view name) {
    auto asset = world.GetModule<AssetLibrary>().Find(name);
    if (auto* typed = dynamic_cast<T*>(asset.get())) return *typed;
    throw std::runtime_error("the test level has no asset '" + std::string(name) + "' of that type");
  }

  // Puts one more prefab into a cell while the level runs (a bridge coming down, a twin walking
  // in), `height` above the cell's centre; its id is "<grid>_<c>_<r>". The cell may lie outside
  // the rows.
  Object& AddToCell(const std::string& prefab, const char* grid, int c, int r, float height = 0.f) {
    const Vec3 at = Cell(c, r) + Vec3{0.f, height, 0.f};
    nlohmann::json object = {{"id", CellId(grid, c, r)}, {"prefab", prefab}};
    const std::string id = object["id"];
    nlohmann::json scene = {{"objects", nlohmann::json::array({object})}};
    scene["objects"][0]["transform"] = {{"position", {at.x, at.y, at.z}}};
    ContentErrors errors;
    if (!LoadSceneAdditive(world, scene.dump(), "scenes/TestAddition.json", _content, errors)) {
      throw std::runtime_error("cannot add " + prefab + ": " + ErrorsText(errors));
    }
    return Get(id);
  }

 private:
  static std::string ErrorsText(const ContentErrors& errors) {
    std::string all;
    for (const auto& line : errors.Lines()) all += line + "\n";
    return all;
  }

  // Rows that keep only the characters of one layer of pieces.
  std::vector<std::string> RowsWith(const std::map<char, nlohmann::json>& legend) const {
    std::vector<std::string> out = _rows;
    for (auto& row : out) {
      for (char& ch : row) {
        if (!legend.count(ch)) ch = '.';
      }
    }
    return out;
  }

  void FindOrigin(const LevelParts& parts) {
    if (parts.origin) {
      _origin = *parts.origin;
      return;
    }
    for (size_t r = 0; r < _rows.size(); ++r) {
      const size_t c = _rows[r].find('S');
      if (c != std::string::npos) {
        _origin = {-float(c), 0.f, float(r)};
        return;
      }
    }
  }

  nlohmann::json LevelScene(const LevelParts& parts, bool withBase = true) {
    using nlohmann::json;
    FindOrigin(parts);
    json player = parts.player.empty() ? json::object() : json::parse(parts.player);
    player["prefab"] = "Player";
    player["id"] = "player";
    if (!player.contains("transform")) player["transform"] = OnTile(kActorHeight);
    // What stands in a cell, by grid: the tiles first, then what stands on them.
    std::vector<std::pair<std::string, std::map<char, json>>> grids = {
        {"tile", {{'T', "Tile"}, {'S', "Tile"}, {'R', "Tile"}, {'I', "Tile"}, {'F', "FinishTile"}}},
        {"rock", {{'R', {{"prefab", "Rock"}, {"transform", OnTile(kRockHeight)}}}}},
        {"imitator", {{'I', {{"prefab", "Imitator"}, {"transform", OnTile(kActorHeight)}}}}},
        {"player", {{'S', player}}},
    };
    for (const auto& [ch, entries] : parts.legend) {
      // Replaces what the cell holds; an S keeps its player.
      for (auto& grid : grids) {
        if (grid.first != "player") grid.second.erase(ch);
      }
      for (size_t k = 0; k < entries.size(); ++k) {
        const std::string name = k == 0 ? "tile" : "on" + std::to_string(k);
        auto it = std::find_if(grids.begin(), grids.end(), [&](const auto& g) { return g.first == name; });
        if (it == grids.end()) it = grids.insert(grids.end(), {name, {}});
        it->second[ch] = entries[k];
      }
    }
    std::string objects = withBase ? kBaseObjects : "";
    if (!parts.objects.empty()) objects += (objects.empty() ? "" : ",") + parts.objects;
    json scene = json::parse("{\"objects\": [" + objects + "]}");
    scene["grids"] = json::array();
    for (const auto& [name, legend] : grids) {
      json grid = {{"name", name}, {"origin", {_origin.x, _origin.y, _origin.z}}, {"rows", RowsWith(legend)}};
      grid["legend"] = json::object();
      for (const auto& [ch, entry] : legend) grid["legend"][std::string(1, ch)] = entry;
      scene["grids"].push_back(std::move(grid));
    }
    return scene;
  }

  static nlohmann::json OnTile(float height) { return {{"position", {0.f, height, 0.f}}}; }

  static constexpr const char* kInput = R"({"id": "input", "name": "Swipes", "components": [{"type": "Swipes"}]})";
  static constexpr const char* kBaseObjects =
      R"({"id": "input", "name": "Swipes", "components": [{"type": "Swipes"}]},
         {"id": "undo", "name": "UndoManager", "components": [{"type": "UndoManager"}]})";

  std::string _previousRoot;
  OverlaidContent _content;
  std::vector<std::string> _rows;
  Vec3 _origin{0.f};
};

inline Vec3 PositionOf(const Object& o) { return o.GetTransform().Position(); }
// A character's pivot above its tile's centre.
inline constexpr float kPlayerHeight = LevelFixture::kActorHeight;

}  // namespace tf::testsupport
