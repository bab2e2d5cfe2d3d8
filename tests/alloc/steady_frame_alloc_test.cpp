// A steady frame must not touch the heap, nor any frame of play once a level is loaded. This
// program replaces the global allocator to count.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_counters.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/imitator_step_preview.h"
#include "game/presentation/sound_cues.h"
#include "game/presentation/stats_overlay.h"
#include "game/undo/game_event.h"
#include "game/undo/undo_move_data.h"
#include "tests/support/level_fixture.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

class Spinner : public Component {
 public:
  void Update() override {
    angle += 1.f;
    GetTransform().SetLocalEulerAngles({0.f, angle, 0.f});
  }
  float angle = 0.f;
};

TEST(SteadyFrame, TenThousandObjectsAllocateNothing) {
  World world;
  for (int i = 0; i < 10000; ++i) {
    Object& o = world.CreateObject("o");
    o.GetTransform().SetPosition({float(i % 100), 0.f, float(i / 100)});
    o.AddComponent<Spinner>();
  }
  // Warm up: starts run, lists reach their steady capacity.
  for (int i = 0; i < 3; ++i) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  const long before = CountedAllocations();
  for (int i = 0; i < 5; ++i) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  EXPECT_EQ(CountedAllocations() - before, 0);
}

// The development statistics overlay rewrites its figures twice a second into the room its
// text reserved.
TEST(SteadyFrame, TheStatisticsOverlayShownAllocatesNothing) {
  World world;
  for (int i = 0; i < 500; ++i) world.CreateObject("o").AddComponent<Spinner>();
  Object& overlay = world.CreateObject("Stats");
  Text& figures = overlay.AddComponent<Text>();
  overlay.AddComponent<StatsOverlay>();
  for (int i = 0; i < 3; ++i) world.Step();
  ASSERT_NE(figures.text.find("objects"), std::string::npos);
  const long before = CountedAllocations();
  for (int i = 0; i < 120; ++i) {
    world.GetModule<DrawCounters>().Report({6 + i % 3, size_t(1000 + i)});
    world.Step();
  }
  EXPECT_EQ(CountedAllocations() - before, 0);
  EXPECT_NE(figures.text.find("draw calls, 11"), std::string::npos) << "rewritten: " << figures.text;
}

using testsupport::LevelFixture;

// The frames of play that allocated, as "frame:count".
struct AllocWatch {
  explicit AllocWatch(LevelFixture& level) : level(level) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      const long before = CountedAllocations();
      level.world.Step();
      const long used = CountedAllocations() - before;
      if (used != 0) allocating.push_back(std::to_string(level.world.GetTime().frameCount) + ":" + std::to_string(used));
    }
  }
  // The swipe's own frames count too: that is where a step begins (and the last one closes).
  void Swipe(GestureDirection d) {
    const long before = CountedAllocations();
    level.Swipe(d);
    const long used = CountedAllocations() - before;
    if (used != 0) allocating.push_back("swipe at " + std::to_string(level.world.GetTime().frameCount) + ":" + std::to_string(used));
  }
  LevelFixture& level;
  std::vector<std::string> allocating;
};

// The run's shared cues as the shipped run-wide object has them (its preloaded clips included),
// as a scene object of their own.
std::string ShippedSharedCues() {
  std::ifstream file(std::string(TILEFALL_SOURCE_DIR) + "/content/prefabs/Persistent.json");
  const nlohmann::json prefab = nlohmann::json::parse(file);
  for (const nlohmann::json& c : prefab["components"]) {
    if (c["type"] == "SoundCues") return nlohmann::json{{"id", "cues"}, {"components", {c}}}.dump();
  }
  ADD_FAILURE() << "the run-wide object has no sound cues";
  return "{}";
}

TEST(PlayFrames, AMovePushShrinkAndUndoAllocateNothing) {
  // The player steps right (its tile shrinks behind it, with its sound), pushes the rock, and
  // the undo takes the push back; the twin below copies every step, and is switched off and on
  // by taps. Twice, so a second round reuses the first's.
  testsupport::LevelParts parts{.objects = ShippedSharedCues() + R"(, {"id": "rig", "prefab": "CameraRig"})"};
  LevelFixture level({"STRTTT",
                      "ITTTTT"}, parts);
  level.Frames(90);  // the player stands up; the level's lists reach their size
  ASSERT_NE(SoundCues::Shared(), nullptr);
  AllocWatch watch(level);
  Transform& rock = level.Get("rock_2_0").GetTransform();
  const float rockStart = rock.Position().x;
  for (int round = 0; round < 2; ++round) {
    watch.Swipe(GestureDirection::DownRight);
    watch.Frames(40);
    watch.Swipe(GestureDirection::DownRight);
    watch.Frames(60);
    if (round == 0) {
      EXPECT_GT(rock.Position().x, rockStart + 0.5f) << "the push";
    }
    level.Asset<UndoMoveData>("UndoPoints").UndoPoints = 1;
    level.Asset<GameEvent>("UndoEvent").Raise();
    watch.Frames(60);
    for (int tap = 0; tap < 2; ++tap) {
      const Vec3 twin = testsupport::PositionOf(level.Get("imitator_0_1/TapTarget")) + Vec3{0.f, 0.5f, 0.f};
      const Vec3 at = Camera::Main(level.world)->WorldToScreenPoint(twin);
      level.input.FeedTouch(0, TouchPhase::Began, {at.x, at.y});
      level.input.FeedTouch(0, TouchPhase::Ended, {at.x, at.y});
      watch.Frames(30);
      if (round == 0 && tap == 0) {
        EXPECT_FALSE(level.Get<ImitatorMovement>("imitator_0_1").imitatePlayerMovement) << "the tap";
      }
    }
    if (round == 0) {
      EXPECT_NEAR(rock.Position().x, rockStart, 0.01f) << "the undo";
    }
  }
  EXPECT_LT(level.Tile(0, 0).GetTransform().LocalScale().x, 0.5f) << "the first tile shrank";
  EXPECT_TRUE(level.Get<ImitatorMovement>("imitator_0_1").imitatePlayerMovement) << "tapped off and on again";
  EXPECT_EQ(watch.allocating, std::vector<std::string>{});
}

// A held swipe walks the player and its twin tile after tile while the twin's next step is
// shown, up to the end of the twin's row. The first held walk warms up; the second is watched.
TEST(PlayFrames, AHeldWalkWithTheTwinsStepShownAllocatesNothing) {
  LevelFixture level({"STTTTTTTTT",
                      "ITTTTTT"});
  level.Frames(90);
  level.PressAndSwipe(GestureDirection::DownRight);
  level.Frames(25);
  level.Lift();
  level.Frames(60);
  AllocWatch watch(level);
  level.PressAndSwipe(GestureDirection::DownRight);
  watch.Frames(10);
  const auto* preview = level.Get("imitator_0_1").GetComponentInChildren<ImitatorStepPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->State(), ImitatorStepPreview::Shown::STEP);
  watch.Frames(140);
  level.Lift();
  watch.Frames(60);
  EXPECT_GT(level.Get("player").GetTransform().Position().x, 6.5f) << "the held walk went on";
  EXPECT_EQ(watch.allocating, std::vector<std::string>{});
}

TEST(PlayFrames, ARefusedSwipeAndItsBumpAllocateNothing) {
  // Against the edge, both ways: the figure's nudge, the bump cue, the turn, and the refused
  // swipe tried again on every free frame.
  LevelFixture level({"ST"});
  level.Frames(90);
  AllocWatch watch(level);
  // The swipe's own frames are watched too: the refusal comes in the frame of the lift.
  const auto swipe = [&](GestureDirection d) {
    const Vec2 start = level.Centre();
    const Vec2 end = start + LevelFixture::ScreenDelta(d) * LevelFixture::kSwipePixels;
    level.input.FeedTouch(0, TouchPhase::Began, start);
    watch.Frames(1);
    level.input.FeedTouch(0, TouchPhase::Moved, end);
    watch.Frames(1);
    level.input.FeedTouch(0, TouchPhase::Ended, end);
    watch.Frames(40);
  };
  swipe(GestureDirection::UpLeft);
  swipe(GestureDirection::UpRight);
  swipe(GestureDirection::UpLeft);
  EXPECT_NEAR(level.Get("player").GetTransform().Position().x, 0.f, 1e-5f);
  EXPECT_EQ(level.Get<SoundCues>("player").LastCue(), "bump");
  EXPECT_EQ(watch.allocating, std::vector<std::string>{});
}

// The undo as a player makes it: a tap on the shipped undo control, inside the watched frames,
// after a push (the rock slides back, the pusher steps back, a point is spent, the caption
// changes). A first round warms up (the process's first log line, first sounds); the two after
// it are watched.
TEST(PlayFrames, AnUndoTappedOnTheShippedControlAllocatesNothing) {
  testsupport::LevelParts parts;
  // The run-wide cues come first, as in the game, so that the button's tap sound is theirs.
  parts.objects = ShippedSharedCues() + R"(, {"id": "undoKit", "prefab": "UndoControl", "params": {"points": 4}})";
  LevelFixture level({"STRTT"}, parts);
  level.Frames(90);
  AllocWatch watch(level);
  const Vec2 button = ui::ScreenRectOf(level.Get("undoKit/UndoButton"), level.input.ScreenSize()).Center();
  Transform& rock = level.Get("rock_2_0").GetTransform();
  const float rockStart = rock.Position().x;
  level.Swipe(GestureDirection::DownRight);  // a plain step first, up to the rock
  level.Frames(40);
  for (int round = 0; round < 3; ++round) {
    if (round == 1) watch.allocating.clear();
    watch.Swipe(GestureDirection::DownRight);
    watch.Frames(60);
    EXPECT_NEAR(rock.Position().x, rockStart + 1.f, 0.01f) << "the push, round " << round;
    const long before = CountedAllocations();
    level.TapScreen(button);
    if (const long used = CountedAllocations() - before) watch.allocating.push_back("tap:" + std::to_string(used));
    watch.Frames(60);
    EXPECT_NEAR(rock.Position().x, rockStart, 0.01f) << "the undo, round " << round;
  }
  EXPECT_EQ(watch.allocating, std::vector<std::string>{});
}

}  // namespace
}  // namespace tf
