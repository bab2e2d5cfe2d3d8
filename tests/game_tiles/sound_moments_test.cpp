// The sounds of the level mechanisms, through real swipes and taps on small levels of the
// shipped prefabs with the shipped run-wide object: each moment plays its clip once, through
// the run's shared cues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "game/actors/imitator_movement.h"
#include "game/flow/process_state.h"
#include "game/presentation/sound_cues.h"
#include "tests/game_tiles/tile_level.h"
#include "tests/support/recorded_sounds.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelParts;
using testsupport::PositionOf;
using testsupport::RecordedSounds;

// The run's shared cues, as the run-wide object has them (the fixture's own undo manager would
// make a whole run-wide object stand down).
constexpr const char* kRunWide = R"({"id": "cues", "components": [{"type": "SoundCues", "shared": true}]})";

struct Heard {
  long crumble, press, bridge;
};

void ExpectHeard(const RecordedSounds& sounds, const Heard& want, const std::string& when) {
  EXPECT_EQ(sounds.Count("Sounds/crumble"), want.crumble) << when;
  EXPECT_EQ(sounds.Count("Sounds/press"), want.press) << when;
  EXPECT_EQ(sounds.Count("Sounds/bridge"), want.bridge) << when;
}

TEST(SoundMoments, EachTileCrumblesOnceBehindThePlayerAndAnUndoMakesNoCrumble) {
  RecordedSounds sounds;
  TileLevel level({"STTT"}, {.objects = kRunWide});
  level.Frames(2);
  level.Swipe(GestureDirection::DownRight);
  level.Wait(1.f);
  ExpectHeard(sounds, {1, 0, 0}, "one step");
  level.Swipe(GestureDirection::DownRight);
  level.Wait(1.f);
  ExpectHeard(sounds, {2, 0, 0}, "two steps");
  level.undoEvent.Raise();
  level.Wait(1.f);
  ExpectHeard(sounds, {2, 0, 0}, "after the undo");
}

// The rock pushed onto the pressure plate drops the falling bridge into place.
TEST(SoundMoments, APressurePlatePressedByTheRockAndTheBridgeItDrops) {
  RecordedSounds sounds;
  LevelParts parts{.objects = std::string(kRunWide) +
                              R"(, {"id": "bridge", "prefab": "FallingBridge", "transform": {"position": [0.5, 0, -2]},
                                    "components": [{"type": "InteractionTilesCondition", "InteractableTiles": ["#tile_2_0"]}]})",
                   .legend = {{'P', {"PressurePlate"}}}};
  TileLevel level({"SRPT"}, parts);
  level.Frames(2);
  level.Swipe(GestureDirection::DownRight);
  level.Wait(0.8f);
  ExpectHeard(sounds, {1, 1, 0}, "the rock on the plate, the bridge falling");
  level.Wait(1.5f);
  ExpectHeard(sounds, {1, 1, 1}, "the bridge in place");
  level.Wait(1.f);
  ExpectHeard(sounds, {1, 1, 1}, "while the rock stays on the plate");
}

// A switch that the player steps on, and a plate that takes a pushed rock, each growing a bridge
// tile when pressed.
TEST(SoundMoments, ASwitchOrPlatePressedAndTheBridgeTileItGrows) {
  struct Case {
    const char* trigger;
    std::vector<std::string> rows;
  };
  const Case cases[] = {{"Switch", {"SWT", "..b"}}, {"Plate", {"SRWT", "...b"}}};
  for (const Case& c : cases) {
    RecordedSounds sounds;
    const nlohmann::json pressed = {
        {"prefab", "Tile"},
        {"children",
         {{{"prefab", c.trigger},
           {"components",
            {{{"type", "ActionTrigger"},
              {"actionToRunOnTrigger", {{{"target", "#bridge_x"}, {"call", "TweenAnimation.DOPlay"}}}}}}}}}}};
    LevelParts parts{.objects = kRunWide,
                     .legend = {{'W', {pressed}}, {'b', {{{"prefab", "BridgeTile"}, {"id", "bridge_x"}}, "BridgeSocket"}}}};
    TileLevel level(c.rows, parts);
    level.Frames(2);
    level.Swipe(GestureDirection::DownRight);
    level.Wait(1.5f);
    ExpectHeard(sounds, {1, 1, 1}, std::string(c.trigger) + ": pressed, the bridge tile grown, the first tile gone");
    level.Wait(1.f);
    ExpectHeard(sounds, {1, 1, 1}, std::string(c.trigger) + ": nothing more");
  }
}

TEST(SoundMoments, ATapSwitchesTheTwinOffAndOnWithItsOwnSound) {
  RecordedSounds sounds;
  TileLevel level({"STT", "ITT"}, {.objects = std::string(kRunWide) + R"(, {"id": "rig", "prefab": "CameraRig"},
                                                {"id": "imitators", "components": [{"type": "ImitatorsManager"}]})"});
  level.Frames(10);
  auto& twin = level.Get<ImitatorMovement>("imitator_0_1");
  ASSERT_TRUE(twin.imitatePlayerMovement);
  level.TapWorld(PositionOf(level.Get("imitator_0_1/TapTarget")) + Vec3{0.f, 0.5f, 0.f});
  EXPECT_FALSE(twin.imitatePlayerMovement);
  EXPECT_EQ(sounds.Count("Sounds/twin_off"), 1);
  EXPECT_EQ(sounds.Count("Sounds/twin_on"), 0);
  level.TapWorld(PositionOf(level.Get("imitator_0_1/TapTarget")) + Vec3{0.f, 0.5f, 0.f});
  EXPECT_TRUE(twin.imitatePlayerMovement);
  EXPECT_EQ(sounds.Count("Sounds/twin_off"), 1);
  EXPECT_EQ(sounds.Count("Sounds/twin_on"), 1);
}

// What the mechanisms play, the shipped run-wide object reads when it loads: no file is read and
// nothing allocated when a tile first crumbles.
TEST(SoundMoments, TheRunWideObjectHasTheSharedCuesWithEveryMechanismClipPreloaded) {
  const std::string previousRoot = ContentRoot();
  SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
  ResetProcessState();
  {
    World world;
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors));
    ASSERT_TRUE(world.GetModule<SceneManager>().LoadTextNow(R"({"objects": [{"prefab": "Persistent"}]})", "scenes/Run.json"));
    SoundCues* cues = SoundCues::Shared();
    ASSERT_NE(cues, nullptr);
    for (const char* cue : {SoundCues::CRUMBLE, SoundCues::PRESS, SoundCues::BRIDGE, SoundCues::TWIN_ON, SoundCues::TWIN_OFF}) {
      EXPECT_NE(std::find(cues->preload.begin(), cues->preload.end(), cue), cues->preload.end()) << cue;
    }
  }
  ResetProcessState();
  SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace tf
