// A tile on which nothing stands rests until something comes near it. Each level here is
// played twice with the same swipes: once with the shipped tiles and once with tiles that look
// every frame. After every frame, every tile and rock must read the same in both: a resting tile
// that missed an arrival, or saw it a frame late, shows as the first frame that differs.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/tiles/moving_tile.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelFixture;
using testsupport::LevelParts;
using Json = nlohmann::json;

// The reference: a tile that senses every frame and never rests.
class WatchfulTile : public SingleTile {
  TF_COMPONENT(WatchfulTile)
 public:
  void Update() override { Sense(); }
};

// Calls back at the end of each frame, after every Update, routine and tween.
class FrameEnd : public Component {
 public:
  void LateUpdate() override { onFrameEnd(); }
  std::function<void()> onFrameEnd;
};

// Puts an object somewhere else in its Update at chosen frames: a mechanism whose Update comes
// before the tiles' in the frame.
class Teleporter : public Component {
 public:
  void Update() override {
    ++_frame;
    for (const auto& [frame, to] : hops) {
      if (frame == _frame && target) target->GetTransform().SetPosition(to);
    }
  }
  Object* target = nullptr;
  std::vector<std::pair<int, Vec3>> hops;

 private:
  int _frame = 0;
};

}  // namespace

TF_REGISTER_COMPONENT(WatchfulTile) { type.Base<SingleTile>(); }

namespace {

struct Played {
  std::vector<std::string> frames;  // what every tile and rock read, one line a frame
  int mostResting = 0;              // the most tiles resting at the end of one frame
};

struct Scenario {
  const char* name;
  std::vector<std::string> rows;
  LevelParts parts;
  std::function<void(TileLevel&)> play;
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::string IdOf(TileLevel& level, const Object* o) { return o ? level.IdOf(*o) : std::string("-"); }

Played Play(const Scenario& s, bool watchful) {
  LevelParts parts = s.parts;
  if (watchful) parts.prefabs["Tile"] = LevelFixture::ShippedPrefabWith("Tile", "SingleTile", "WatchfulTile");
  TileLevel level(s.rows, parts);
  Played played;
  auto& recorder = level.world.CreateObject("recorder").AddComponent<FrameEnd>();
  recorder.onFrameEnd = [&] {
    std::ostringstream line;
    int resting = 0;
    level.world.ForEachObjectOfType<SingleTile>([&](SingleTile& t) {
      resting += t.Resting() ? 1 : 0;
      line << IdOf(level, &t.GetObject()) << ":" << t.hasRock << t.hasPlayer << t.hasImitator << "/"
           << IdOf(level, t.thisTileRockEntity.Get() ? &t.thisTileRockEntity.Get()->GetObject() : nullptr) << "/"
           << t.GetObject().Layer() << " ";
    });
    level.world.ForEachObjectOfType<RockEntity>([&](RockEntity& r) {
      line << IdOf(level, &r.GetObject()) << "@" << IdOf(level, r.currentlyPlacedTileTransform.Get()) << " " << r.GetTransform().Position().x << "," << r.GetTransform().Position().z << " ";
    });
    played.frames.push_back(line.str());
    played.mostResting = std::max(played.mostResting, resting);
  };
  s.play(level);
  return played;
}

class RestingTiles : public ::testing::TestWithParam<Scenario> {};

TEST_P(RestingTiles, ReadEveryFrameWhatTilesThatLookEveryFrameRead) {
  const Scenario& s = GetParam();
  const Played resting = Play(s, false);
  const Played watching = Play(s, true);
  EXPECT_GT(resting.mostResting, 3) << "the shipped tiles rest while nothing stands on them";
  ASSERT_EQ(resting.frames.size(), watching.frames.size());
  for (size_t f = 0; f < resting.frames.size(); ++f) {
    ASSERT_EQ(resting.frames[f], watching.frames[f]) << "frame " << f;
  }
}

void PushesOrSteps(TileLevel& level, GestureDirection d, int count) {
  for (int i = 0; i < count; ++i) {
    level.Swipe(d);
    level.Wait(1.2f);
  }
}

// A moving tile that, once it has taken a rock, carries it two rows down.
Json RideDownTile(const std::string& id) {
  const std::string self = "#" + id;
  return {{"prefab", "MovingTile"},
          {"components",
           {{{"type", "TweenPath"},
             {"isRelative", true},
             {"waypoints", {{0, 0, -2}}},
             {"delay", 0.8},
             {"duration", 1.0},
             {"autoPlay", false},
             {"onStart", {{{"target", self}, {"call", "MovingTile.OnStartAction"}}}},
             {"onComplete", {{{"target", self}, {"call", "MovingTile.OnCompleteAction"}}}}}}}};
}

constexpr const char* kTwinsManager = R"({"id": "imitators", "components": [{"type": "ImitatorsManager"}]})";

INSTANTIATE_TEST_SUITE_P(
    Levels, RestingTiles,
    ::testing::Values(
        // The rock slides onto tiles far from where anything stood, then an undo brings it and
        // the shrunk tiles back.
        Scenario{"RockPushedOntoFarTiles", {"TTTTTTT", "SRTTTTT", "TTTTTTT"}, {},
                 [](TileLevel& level) {
                   level.Frames(2);
                   PushesOrSteps(level, GestureDirection::DownRight, 3);
                   level.undoEvent.Raise();
                   level.Wait(1.5f);
                 }},
        // Twins copy the player's steps onto tiles nobody stood on.
        Scenario{"TwinsStepOn", {"TTTTT", "STTTT", "TTTTT", "ITTTT"}, {.objects = kTwinsManager},
                 [](TileLevel& level) {
                   level.Frames(2);
                   PushesOrSteps(level, GestureDirection::DownRight, 2);
                   PushesOrSteps(level, GestureDirection::UpRight, 1);
                   level.undoEvent.Raise();
                   level.Wait(1.5f);
                 }},
        // The rock, pushed onto a moving tile, is parented to it and carried down beside tiles
        // nothing came near before; the player then walks down beside it.
        Scenario{"RockCarriedByAMovingTile", {"SRM", "TT.", "TT.", "TTT"}, {.legend = {{'M', {RideDownTile("tile_2_0")}}}},
                 [](TileLevel& level) {
                   level.Frames(2);
                   PushesOrSteps(level, GestureDirection::DownRight, 1);
                   level.Wait(2.f);
                   PushesOrSteps(level, GestureDirection::DownLeft, 2);
                 }},
        // A rock moved onto a far tile by an Update that runs before the tiles' in the frame:
        // the tile must see it in that very frame.
        Scenario{"ARockMovedEarlierInTheFrame", {"T"}, {},
                 [](TileLevel& level) {
                   auto& mover = level.world.CreateObject("mover").AddComponent<Teleporter>();
                   level.AddRows({".TTTTTT"});
                   mover.target = &level.AddToCell("Rock", "rock", 1, 0, LevelFixture::kRockHeight);
                   const float y = LevelFixture::kRockHeight;
                   mover.hops = {{6, {5.f, y, 0.f}}, {7, {3.f, y, 0.f}}, {10, {9.f, y, 0.f}}, {12, {6.f, y, 0.f}}};
                   level.Frames(16);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
