// A refused step or push: the figure nudges towards the swipe and back, the "bump" cue plays,
// and the actor stays where it was. Played on small levels of the shipped prefabs through a
// real finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "game/actors/actor_bump.h"
#include "game/presentation/sound_cues.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PositionOf;

struct Refusal {
  const char* what;
  std::vector<std::string> rows;
  GestureDirection swipe;
  bool refused;
};

// The farthest the drawn figure went along the swipe's world direction while the frames ran,
// and whether it ended at home.
struct FigureWatch {
  float farthest = 0.f;
  Vec3 last{0.f};
  void Frames(LevelFixture& level, Animator& figure, Vec3 along, int n) {
    for (int i = 0; i < n; ++i) {
      level.world.Step();
      farthest = std::max(farthest, glm::dot(figure.figureOffset, along));
      last = figure.figureOffset;
    }
  }
};

Vec3 WorldDirectionOf(GestureDirection swipe) {
  switch (swipe) {
    case GestureDirection::DownRight: return {1.f, 0.f, 0.f};
    case GestureDirection::UpLeft: return {-1.f, 0.f, 0.f};
    case GestureDirection::DownLeft: return {0.f, 0.f, -1.f};
    case GestureDirection::UpRight: return {0.f, 0.f, 1.f};
    default: return Vec3{0.f};
  }
}

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.what; }

class Bump : public ::testing::TestWithParam<Refusal> {};

TEST_P(Bump, ARefusedSwipeNudgesTheFigureOncePlaysTheCueAndLeavesTheActorInPlace) {
  const Refusal& c = GetParam();
  LevelFixture level(c.rows);
  Object& player = level.Get("player");
  Animator& figure = level.Get<Animator>("player");
  SoundCues& sounds = level.Get<SoundCues>("player");
  const float distance = level.Get<ActorBump>("player").distance;
  const Vec3 along = WorldDirectionOf(c.swipe);
  level.Frames(2);
  const Vec3 start = PositionOf(player);

  level.Swipe(c.swipe);
  FigureWatch first;
  first.Frames(level, figure, along, 20);
  if (!c.refused) {
    EXPECT_EQ(first.farthest, 0.f) << c.what << ": a step that is taken never bumps";
    EXPECT_NE(sounds.LastCue(), "bump");
    return;
  }
  EXPECT_NEAR(first.farthest, distance, 0.02f) << c.what;
  EXPECT_EQ(first.last, Vec3{0.f}) << c.what << ": the figure is back home";
  EXPECT_EQ(sounds.LastCue(), "bump") << c.what;
  EXPECT_TRUE(sounds.LastVoice()) << c.what << ": the clip was found and played";

  // The refused swipe stays pending and is tried again on every free frame: no more bumps.
  FigureWatch later;
  later.Frames(level, figure, along, 60);
  EXPECT_EQ(later.farthest, 0.f) << c.what;
  const Vec3 end = PositionOf(player);
  EXPECT_NEAR(end.x, start.x, 1e-5f) << c.what;
  EXPECT_NEAR(end.z, start.z, 1e-5f) << c.what;

  // Another swipe the same way is another refusal.
  level.Swipe(c.swipe);
  FigureWatch again;
  again.Frames(level, figure, along, 20);
  EXPECT_NEAR(again.farthest, distance, 0.02f) << c.what << ": the second swipe";
  EXPECT_NEAR(PositionOf(player).x, start.x, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bump,
    ::testing::Values(Refusal{"no tile that way", {"ST"}, GestureDirection::UpLeft, true},
                      Refusal{"a stone with nothing behind it", {"SR"}, GestureDirection::DownRight, true},
                      Refusal{"a twin on the tile (locked)", {"SI"}, GestureDirection::DownRight, true},
                      Refusal{"a free tile", {"STT"}, GestureDirection::DownRight, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Bump, TheTwinThatIsRefusedBumpsWhileThePlayerWalks) {
  LevelFixture level({"STT",
                      "I.."});
  Object& twin = level.Get("imitator_0_1");
  Animator& twinFigure = level.Get<Animator>("imitator_0_1");
  Animator& playerFigure = level.Get<Animator>("player");
  level.Frames(2);
  level.Swipe(GestureDirection::DownRight);
  float twinFarthest = 0.f;
  float playerFarthest = 0.f;
  for (int i = 0; i < 40; ++i) {
    level.world.Step();
    twinFarthest = std::max(twinFarthest, twinFigure.figureOffset.x);
    playerFarthest = std::max(playerFarthest, playerFigure.figureOffset.x);
  }
  EXPECT_GT(twinFarthest, 0.05f);
  EXPECT_EQ(playerFarthest, 0.f);
  EXPECT_EQ(level.Get<SoundCues>("imitator_0_1").LastCue(), "bump");
  EXPECT_NEAR(PositionOf(twin).x, level.Cell(0, 1).x, 1e-5f);
  EXPECT_GT(PositionOf(level.Get("player")).x, 0.9f) << "the player walked on";
}

}  // namespace
}  // namespace tf
