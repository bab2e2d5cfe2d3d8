/*
 * Drives the level's trigger components and the fireplace through real frames of a small test
 * world, then checks what they leave behind: listener counts, static flags, stored progress, log
 * lines and object positions. Most tests build a FlowScene, place a trigger volume at the origin
 * and a body far off, move the body in and step a frame so that the overlap is noticed. The tests
 * that end a level load scene 0 before scene 1, because completion is recorded through the menu's
 * objects. Delays are checked from both sides, a little before and a little after the moment they
 * are due.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/tween/tween_animation.h"
#include "game/flow/action_trigger.h"
#include "game/flow/fireplace.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_markers.h"
#include "game/flow/levels.h"
#include "game/flow/portal_trigger.h"
#include "game/flow/tutorial_trigger_part.h"
#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

using flowtest::FlowScene;
using flowtest::PlayerParts;
using flowtest::PositionOf;

// Both strings are bare lists of objects with no enclosing bracket and no trailing comma, so a
// test can append further objects after them, as the finish trigger test does.
const std::string kMenu = R"({ "id": "levels", "name": "Levels", "components": [ { "type": "Levels" } ] },
  { "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager" } ] })";
const std::string kManager = R"({ "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager" } ] })";

// A trigger volume at the origin, and bodies that can be moved into it.
Collider& AddVolume(FlowScene& s, const char* name, Vec3 at = Vec3{0.f}) {
  // The volume keeps the box collider's default size, and it is returned as a Collider because
  // callers need it mainly to reach the object through GetObject().
  Object& o = s.world.CreateObject(name);
  o.GetTransform().SetPosition(at);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  return box;
}
// A body is a 0.4 cube, small enough for two of them to stand in one volume. Without a tag it
// counts as a stranger to components that look for the player.
Object& AddBody(FlowScene& s, const char* name, Vec3 at, const char* tag = nullptr) {
  Object& o = s.world.CreateObject(name);
  if (tag) o.SetTag(tag);
  o.GetTransform().SetPosition(at);
  o.AddComponent<BoxCollider>().SetSize(Vec3{0.4f});
  return o;
}
// Bodies start here so that no overlap exists during the first frames. A test then chooses the
// frame of entry by moving them.
constexpr Vec3 kFarAway{50.f, 0.f, 50.f};

// ---- action triggers ----

TEST(ActionTrigger, FiresOnceForSimultaneousEntriesAndRepeatedActivations) {
  // The trigger has a latch: the first activation sets it, and further ones are ignored until it
  // is cleared. The test tries both sources of repetition, two bodies in one frame and repeated
  // direct calls.
  FlowScene s;
  Collider& volume = AddVolume(s, "Trigger");
  auto& trigger = volume.GetObject().AddComponent<ActionTrigger>();
  int runs = 0;
  trigger.actionToRunOnTrigger.AddListener([&] { ++runs; });
  Object& a = AddBody(s, "A", kFarAway);
  Object& b = AddBody(s, "B", kFarAway + Vec3{2.f, 0.f, 0.f});
  s.Frames(2);
  EXPECT_EQ(runs, 0);

  // Both bodies are moved before a single frame is stepped, so both entries reach the trigger in
  // the same frame. The 0.4 cubes then span 0 to 0.4 and -0.4 to 0 on x, both within the volume.
  a.GetTransform().SetPosition({0.2f, 0.f, 0.f});  // no tag needed
  b.GetTransform().SetPosition({-0.2f, 0.f, 0.f});
  s.Frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(trigger.Activated());
  for (int i = 0; i < 5; ++i) {
    trigger.ActivateUnusual();  // as the movement does every frame while its swipe is pending
    s.Frames(1);
  }
  EXPECT_EQ(runs, 1);

  // Clearing the latch does not fire anything by itself. The next call runs the listeners at once,
  // without a frame in between, which takes the count from 1 to 2.
  trigger.SetActivated(false);  // re-armed through the interface
  trigger.ActivateUnusual();
  EXPECT_EQ(runs, 2);
}

// The latch has to be set before the listeners are called. If it were set afterwards, this
// listener would find the trigger still armed and call itself without end.
TEST(ActionTrigger, ACallbackThatReentersDoesNotRunTheListTwice) {
  FlowScene s;
  auto& trigger = s.world.CreateObject("Trigger").AddComponent<ActionTrigger>();
  int runs = 0;
  trigger.actionToRunOnTrigger.AddListener([&] {
    ++runs;
    trigger.ActivateUnusual();
  });
  trigger.ActivateUnusual();
  EXPECT_EQ(runs, 1);
}

// The name becomes the suffix of the generated test name, so it may hold only letters, digits and
// underscores and has to differ between cases.
struct ForceCase {
  const char* name;
  bool forceRun;
  bool firedInFirstFrame;
};

class ForceRun : public ::testing::TestWithParam<ForceCase> {};

// The flag is set after the component is added but before the first frame, and that is still early
// enough to count. The ten frames that follow show that a forced run happens once and that an
// unforced trigger stays quiet.
TEST_P(ForceRun, FiresByItselfInTheFirstFrameOnlyWhenAsked) {
  FlowScene s;
  auto& trigger = s.world.CreateObject("Trigger").AddComponent<ActionTrigger>();
  trigger.forceRun = GetParam().forceRun;
  int runs = 0;
  trigger.actionToRunOnTrigger.AddListener([&] { ++runs; });
  s.Frames(1);
  EXPECT_EQ(trigger.activated, GetParam().firedInFirstFrame);
  s.Frames(10);
  EXPECT_EQ(runs, GetParam().firedInFirstFrame ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, ForceRun,
                         ::testing::Values(ForceCase{"Forced", true, true}, ForceCase{"NotForced", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finish trigger runs the level data's calls first, logs at once and finishes the level one
// second later - also when a collider already overlaps it in the level's first frame.
struct FinishCase {
  const char* name;
  std::string trigger;  // the trigger object's extra keys
  std::string bodyAt;   // where a body stands when the level starts
};

// Both cases share one expected timeline and differ only in what sets the trigger off: a body
// inside it or the forceRun key.
class FinishActionTrigger : public ::testing::TestWithParam<FinishCase> {};

// The extra keys are pasted in behind the listener array, inside the trigger component's braces,
// so a text that is not empty must begin with a comma. The body's position is pasted in as a JSON
// array.
TEST_P(FinishActionTrigger, LogsAtOnceAndFinishesTheLevelOneSecondLater) {
  FlowScene s(3);
  s.SetScene(0, kMenu);
  s.SetScene(1, kManager + R"(,
    { "id": "finish", "name": "Finish", "components": [ { "type": "BoxCollider", "isTrigger": true },
      { "type": "FinishActionTrigger", "actionToRunOnTrigger": [ { "target": "#gm", "call": "GameManager.DisablePlayerAction" } ])" +
                    GetParam().trigger + R"( } ] },
    { "id": "body", "name": "Body", "transform": { "position": )" + GetParam().bodyAt + R"( }, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] })");
  // The menu gets a frame of its own before the level replaces it. Level 1 then gets exactly one
  // frame, in which the trigger must already have fired.
  s.Load(0);
  s.Frames(1);
  s.Load(1);
  s.Frames(1);
  EXPECT_TRUE(s.log->Contains("finishing level"));
  EXPECT_FALSE(PlayerMovement::playerCanMove) << "the level data's call ran";
  GameManager* gm = GameManager::Instance();
  // The delay is bracketed: 0.95 s after the first frame nothing is finished or stored, and at
  // 1.05 s both are. Entry 2 must exist with the value false before that, since at() throws on a
  // missing key.
  s.Seconds(0.95f);
  EXPECT_FALSE(gm->levelFinished);
  EXPECT_FALSE(s.StoredProgress().at(2));
  s.Seconds(0.1f);
  EXPECT_TRUE(gm->levelFinished);
  EXPECT_TRUE(s.StoredProgress().at(2));
  // The body stays where it is for the whole second, so a single log line also shows that a
  // lasting overlap does not start the sequence again.
  EXPECT_EQ(s.log->Count("finishing level"), 1u);
}

// In the first case the 0.3 cube at x 0.2 covers 0.05 to 0.35 and so overlaps from the start. In
// the second the body is 30 units away, which leaves forceRun as the only cause.
INSTANTIATE_TEST_SUITE_P(Ways, FinishActionTrigger,
                         ::testing::Values(FinishCase{"EnteredInTheFirstFrame", "", "[0.2, 0, 0]"},
                                           FinishCase{"Forced", R"(, "forceRun": true)", "[30, 0, 0]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the portal ----

class PortalScene : public ::testing::Test {
 protected:
  // The order matters: the menu comes first, then level 1, then the tile row and the player
  // standing on it, and last the portal one cell to the right. Two frames let the new components
  // start before a test acts.
  void SetUp() override {
    s.SetScene(0, kMenu);
    s.SetScene(1, kManager);
    s.Load(0);
    s.Frames(1);
    s.Load(1);
    s.Rows({"S"});  // nothing to the right: a move there is refused
    player = s.Player();
    Collider& volume = AddVolume(s, "Portal", {1.f, flowtest::kActorHeight, 0.f});
    // The movement finds triggers with its sensing rays, so the portal is put on the layer set
    // aside for triggers.
    volume.GetObject().SetLayer(flowtest::kTriggerLayer);
    portal = &volume.GetObject().AddComponent<PortalTrigger>();
    s.Frames(2);
  }
  // The trigger is set, or the shipped controller has already taken it into its state.
  bool WalkingIn() const { return player.controller->GetBool("PortalWalkIn") || player.controller->IsName("PortalWalkIn"); }
  bool Finished() const { return GameManager::Instance()->levelFinished; }

  // The scene's world owns the player's objects and the portal. The members below it only point
  // into that world and are filled in by SetUp.
  FlowScene s{3};
  PlayerParts player;
  PortalTrigger* portal = nullptr;
};

// The portal stands where there is no tile, so the player turns towards it but cannot walk. Until
// the portal is enabled the swipe has no effect on it, even after 1.5 s.
TEST_F(PortalScene, ARefusedMoveActivatesItOnceEnabledAndTheLevelEndsOneSecondLater) {
  s.Swipe(GestureDirection::DownRight);
  s.Seconds(1.5f);
  EXPECT_FALSE(portal->activated) << "hidden from the sensing rays until enabled";
  EXPECT_FALSE(WalkingIn());
  EXPECT_TRUE(player.movement->onlyRotated);

  // The refused swipe is still pending: the player's next re-check finds the portal.
  portal->EnablePortalFcorJumpIn();
  // No second swipe is made. The activation comes from the movement repeating its check, so it
  // must show up within a few frames.
  ASSERT_TRUE(s.RunUntil([&] { return portal->activated; }, 5));
  EXPECT_TRUE(WalkingIn());
  // The walk-in is an animation only; the player's object stays on its own cell.
  EXPECT_NEAR(PositionOf(*player.object).x, 0.f, 1e-3f);
  // The level is still open 0.9 s after the activation and finished at 1.05 s, which brackets the
  // one-second delay.
  s.Seconds(0.9f);
  EXPECT_FALSE(Finished());
  s.Seconds(0.15f);
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(s.StoredProgress().at(2));
}

// Ten calls in ten frames must leave one walk-in and one delay, counted from the first call.
TEST_F(PortalScene, RepeatedActivationsActOnce) {
  portal->EnablePortalFcorJumpIn();
  // The movement calls again every frame while its refused swipe stays pending.
  for (int i = 0; i < 10; ++i) {
    portal->ActivateUnusual();
    // The animator trigger is reset after the first call, so that a later call setting it again
    // would be seen. Without the reset the old value would hide it.
    if (i == 0) {
      EXPECT_TRUE(WalkingIn());
      player.controller->ResetTrigger("PortalWalkIn");
    } else {
      EXPECT_FALSE(player.controller->GetBool("PortalWalkIn")) << "a second activation does nothing";
    }
    s.Frames(1);
  }
  // Ten frames take 0.167 s, so the two checks fall at about 0.92 s and 1.07 s. A delay restarted
  // by the tenth call, made at 0.15 s, would end only at 1.15 s and fail the second check.
  s.Seconds(0.75f);  // 0.92 s after the first call
  EXPECT_FALSE(Finished());
  s.Seconds(0.15f);
  EXPECT_TRUE(Finished());
}

// Enabling a portal whose object has no collider must be harmless and leave the reference empty.
TEST(PortalTrigger, WithoutACollider) {
  FlowScene s;
  auto& portal = s.world.CreateObject("Portal").AddComponent<PortalTrigger>();
  portal.EnablePortalFcorJumpIn();
  EXPECT_FALSE(portal.portalCollider);
}

// ---- the fireplace ----

struct VolumeCase {
  float distance;
  float target;
};

class FireVolume : public ::testing::TestWithParam<VolumeCase> {};

// The target is a plain function of the distance, so these cases need no scene and compare
// exactly.
TEST_P(FireVolume, TargetByDistance) { EXPECT_EQ(Fireplace::TargetVolume(GetParam().distance), GetParam().target); }

// The values sit on the edges of the three bands: 10 and beyond gives 0.15, anything above 2 and
// below 10 gives 0.25, and 2 or less gives 0.45. So 10 belongs to the quiet band and 2 to the loud
// one.
INSTANTIATE_TEST_SUITE_P(Distances, FireVolume,
                         ::testing::Values(VolumeCase{100.f, 0.15f}, VolumeCase{10.f, 0.15f}, VolumeCase{9.99f, 0.25f},
                                           VolumeCase{5.f, 0.25f}, VolumeCase{2.01f, 0.25f}, VolumeCase{2.f, 0.45f},
                                           VolumeCase{0.f, 0.45f}));

// The fire is 5 units from the player, which selects the target 0.25.
TEST(Fireplace, TheFireSoundApproachesItsTargetByTheFrameTime) {
  FlowScene s;
  s.Rows({"S"});
  Object& fire = s.world.CreateObject("Fireplace");
  fire.GetTransform().SetPosition({5.f, flowtest::kActorHeight, 0.f});
  auto& source = fire.AddComponent<AudioSource>();
  source.volume = 1.f;
  fire.AddComponent<Fireplace>();
  s.Frames(1);
  const float dt = 1.f / 60.f;
  // The reference value is read after the first frame, so the test does not depend on whether that
  // frame already changed the volume.
  float expected = source.volume;
  for (int i = 0; i < 3; ++i) {
    // Each frame closes 1/60 of the remaining gap. From 1.0, for example, one step gives 1.0 -
    // 0.75 / 60 = 0.9875.
    expected += (0.25f - expected) * dt;
    s.Frames(1);
    EXPECT_NEAR(source.volume, expected, 1e-5f);
  }
  // After 600 more frames the gap has shrunk to (59/60)^600, about 0.00004 of its size, so the
  // tolerance of 0.01 is ample.
  s.Seconds(10.f);
  EXPECT_NEAR(source.volume, 0.25f, 0.01f);
}

// The only audio source belongs to another object. A fireplace without its own must not take hold
// of that one, hence the exact comparison after 30 frames.
TEST(Fireplace, WithoutASoundTouchesNoVolume) {
  FlowScene s;
  s.Rows({"S"});
  auto& other = s.world.CreateObject("Music").AddComponent<AudioSource>();
  other.volume = 0.8f;
  s.world.CreateObject("Fireplace").AddComponent<Fireplace>();
  s.Frames(30);
  EXPECT_EQ(other.volume, 0.8f);
}

// The menu's registry sends a level-complete event with every completion.
const std::string kMenuWithTracker = R"({ "id": "levels", "name": "Levels", "components": [ { "type": "Levels" },
    { "type": "AnalyticsEventTracker", "eventName": "level_complete" } ] },
  { "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager" } ] })";

// The tracker is loaded with scene 0, yet its events are counted after a level end in scene 1, so
// the menu's object has to live on across the load.
class FireplaceScene : public ::testing::Test {
 protected:
  void SetUp() override {
    s.SetScene(0, kMenuWithTracker);
    s.SetScene(1, kManager);
    s.Load(0);
    s.Frames(1);
    s.Load(1);
    // Start tile at column 0 and plain tiles at columns 1 and 2. Column 3 stays empty, so a test
    // can put a finish tile there.
    s.Rows({"STT"});
    player = s.Player();
    rig = &s.world.CreateObject("CameraTarget");
    rig->GetTransform().SetPosition({0.f, 0.f, 0.f});
    camera = &s.AddCamera("Main Camera", rig);
    // The zoom takes the size from 12 to 4 and the rig from the origin to (3, 1, -2). The ends
    // differ on every axis, so a rig that has not moved or stopped early is noticed.
    camera->orthographicSize = 12.f;
    fireplace = &s.world.CreateObject("Fireplace").AddComponent<Fireplace>();
    fireplace->_zoomEndPos = {3.f, 1.f, -2.f};
    fireplace->zoomSize = 4.f;
    s.Frames(2);
  }
  // The count is checked first because the stored map may be empty, and at() would then throw.
  bool ProgressStored() {
    const auto map = s.StoredProgress();
    return map.count(2) && map.at(2);
  }

  FlowScene s{3};
  PlayerParts player;
  Object* rig = nullptr;
  Camera* camera = nullptr;
  Fireplace* fireplace = nullptr;
};

// The checks up to the swipe run without stepping a frame, so they describe what
// TriggerLevelFinished does before it returns. The rig's movement needs frames and is checked
// later.
TEST_F(FireplaceScene, TheLevelEndRecordsProgressBlocksThePlayerAndMovesTheRig) {
  EXPECT_FALSE(fireplace->DialogCondition());
  fireplace->TriggerLevelFinished();
  EXPECT_TRUE(ProgressStored());
  EXPECT_EQ(PositionOf(*rig), Vec3(0.f)) << "progress is recorded before the camera moves";
  EXPECT_TRUE(GameManager::Instance()->levelFinished);
  EXPECT_TRUE(fireplace->DialogCondition());
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  // Either answer will do: the flag may still be set, or the controller may already have moved on
  // to the sitting state.
  EXPECT_TRUE(player.controller->GetBool("Sitting") || player.controller->IsName("Sit"));

  s.Swipe(GestureDirection::DownRight);
  s.Frames(30);
  EXPECT_NEAR(PositionOf(*player.object).x, 0.f, 1e-3f) << "the player can no longer move";

  // At this point about 1.5 s of the four-second move have passed, so the rig must be strictly
  // between its two ends. Three more seconds take it past the end.
  s.Seconds(1.f);
  const Vec3 halfway = PositionOf(*rig);
  EXPECT_GT(halfway.x, 0.f);
  EXPECT_LT(halfway.x, 3.f);
  s.Seconds(3.f);
  EXPECT_NEAR(glm::distance(PositionOf(*rig), fireplace->_zoomEndPos), 0.f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 4.f, 1e-4f);
  // The flag is static and outlives this scene, so the test sets it back to true itself.
  PlayerMovement::playerCanMove = true;
}

// The first swipe only brings the player next to the last plain tile and must not end the level.
// The second one heads for the tile in front of the finish point, and that is what ends it.
TEST_F(FireplaceScene, AMoveTowardsTheFinishPointRunsTheLevelEnd) {
  s.AddToCell("FinishTile", "tile", s.ColumnOf(3), s.RowOf(0));
  s.Frames(1);
  s.Swipe(GestureDirection::DownRight);  // (0, 0) to (1, 0)
  ASSERT_TRUE(s.RunUntil([&] { return !player.movement->currentlyWalking; }));
  ASSERT_FALSE(ProgressStored());
  s.Swipe(GestureDirection::DownRight);  // towards (2, 0), with the finish point right after it
  s.Frames(1);
  ASSERT_TRUE(s.RunUntil([&] { return ProgressStored(); }, 60));
  s.SeedProgress({});  // a second completion would write it again
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  EXPECT_TRUE(player.controller->GetBool("Sitting") || player.controller->IsName("Sit"));
  s.Seconds(4.5f);
  EXPECT_NEAR(glm::distance(PositionOf(*rig), fireplace->_zoomEndPos), 0.f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 4.f, 1e-4f);
  EXPECT_LT(PositionOf(*player.object).x, 3.f) << "the player never steps onto the finish point";
  // Every frame of the last step asked for the level end; the level was completed once.
  EXPECT_TRUE(s.StoredProgress().empty());
  // The event count is the second witness beside the emptied store: one completion sends one
  // event.
  EXPECT_EQ(s.analytics->Events().size(), 1u);
  PlayerMovement::playerCanMove = true;
}

// Completion happens with the first call only, while the later calls may still restart the zoom,
// so its end is measured from the fifth.
TEST_F(FireplaceScene, FiveCallsInARowFinishOnceAndTheZoomEndsFourSecondsAfterTheLast) {
  for (int i = 0; i < 5; ++i) {
    fireplace->TriggerLevelFinished();
    s.Frames(1);
  }
  EXPECT_EQ(s.analytics->Events().size(), 1u);
  // One frame has already passed since the fifth call, so this check falls 3.9 s after it and the
  // next at 4.05 s.
  s.Seconds(3.95f - 4.f / 60.f);  // just under 4 s after the fifth call
  // The limit is tiny because little of the way may be left so near the end; any remaining
  // distance counts as still moving.
  EXPECT_GT(glm::distance(PositionOf(*rig), fireplace->_zoomEndPos), 1e-5f);
  EXPECT_GT(camera->orthographicSize, 4.f + 1e-5f);
  s.Seconds(0.15f);
  EXPECT_NEAR(glm::distance(PositionOf(*rig), fireplace->_zoomEndPos), 0.f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 4.f, 1e-4f);
  PlayerMovement::playerCanMove = true;
}

// The rig is looked up by its name, so renaming it makes the lookup fail. Progress and the
// player's block must not depend on it, and the camera must keep both its place and its size of
// 12.
TEST_F(FireplaceScene, WithoutACameraRigTheLevelStillEnds) {
  rig->SetName("SomethingElse");
  fireplace->TriggerLevelFinished();
  EXPECT_TRUE(ProgressStored());
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  s.Seconds(4.5f);
  EXPECT_EQ(PositionOf(*rig), Vec3(0.f));
  EXPECT_EQ(camera->orthographicSize, 12.f);
  PlayerMovement::playerCanMove = true;
}

// The latch needs two things at once, the player inside and the level finished. The body has been
// inside for three frames when the level ends, so the condition must be tested while the body
// stays and not only when it enters.
TEST_F(FireplaceScene, ThePlayerInsideAFinishedLevelSetsTheLatch) {
  Collider& volume = fireplace->GetObject().AddComponent<BoxCollider>();
  volume.SetIsTrigger(true);
  fireplace->GetObject().GetTransform().SetPosition({8.f, 0.f, 0.f});
  AddBody(s, "PlayerBody", {8.f, 0.f, 0.f}, "Player");
  s.Frames(3);
  EXPECT_FALSE(fireplace->_playedFinishSequence) << "not before the level is finished";
  GameManager::Instance()->FinishLevel();
  s.Frames(1);
  EXPECT_TRUE(fireplace->_playedFinishSequence);
}

// ---- checkpoint, level start and tutorial ----

TEST(SaveLevelState, SavesThePlayerOnEveryEntry) {
  // The player object carries the tag, the Player component and a collider, while the stranger has
  // only a collider. It enters first and must leave the store without a position.
  FlowScene s;
  Object& playerObject = s.world.CreateObject("Player");
  playerObject.SetTag("Player");
  playerObject.AddComponent<Player>();
  playerObject.AddComponent<BoxCollider>().SetSize(Vec3{0.4f});
  playerObject.GetTransform().SetPosition(kFarAway);
  Collider& volume = AddVolume(s, "Checkpoint 3");
  volume.GetObject().AddComponent<SaveLevelState>();
  Object& stranger = AddBody(s, "Stranger", kFarAway + Vec3{3.f, 0.f, 0.f});
  s.Frames(1);

  stranger.GetTransform().SetPosition({0.f, 0.f, 0.f});
  s.Frames(1);
  EXPECT_FALSE(s.Store().HasKey("player:position")) << "only the player saves";

  // The player leaves the volume after each spot, because only a new entry saves again. Two
  // different spots show that the second save replaces the first.
  const Vec3 spots[] = {{0.1f, 0.f, 0.f}, {-0.2f, 0.f, 0.1f}};
  for (const Vec3& spot : spots) {
    playerObject.GetTransform().SetPosition(spot);
    s.Frames(1);
    EXPECT_EQ(s.Store().GetVec3("player:position"), spot);
    playerObject.GetTransform().SetPosition(kFarAway);
    s.Frames(1);
  }
  EXPECT_EQ(s.log->Count("Save data on checkpoint: Checkpoint 3"), 2u);
}

// The callbacks are due at 0.1 s: none at 0.05 s, one at 0.15 s, and still one a second later. The
// object itself must not be moved by this.
TEST(StartingPoint, RunsTheLevelStartCallbacksATenthOfASecondIn) {
  FlowScene s;
  Object& start = s.world.CreateObject("Start");
  start.GetTransform().SetPosition({2.f, 0.f, 1.f});
  auto& point = start.AddComponent<StartingPoint>();
  int runs = 0;
  point.onCompleteAction.AddListener([&] { ++runs; });
  s.Seconds(0.05f);
  EXPECT_EQ(runs, 0);
  s.Seconds(0.1f);
  EXPECT_EQ(runs, 1);
  s.Seconds(1.f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(PositionOf(start), Vec3(2.f, 0.f, 1.f));
}

// The two flags decide which element references are set, and an unset one stays empty. The four
// combinations show that neither element depends on the other.
struct TutorialCase {
  const char* name;
  bool withDisable, withEnable;
};

class TutorialStep : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(TutorialStep, HandlesEachElementOnItsOwnAndPlaysItsTweens) {
  const TutorialCase& c = GetParam();
  FlowScene s;
  Object& shown = s.world.CreateObject("Shown");
  Object& hidden = s.world.CreateObject("Hidden");
  // The hidden object starts inactive, so finding it active at the end can only come from the
  // step.
  hidden.SetActive(false);
  Object& hint = s.world.CreateObject("Hint");
  auto& tween = hint.AddComponent<TweenAnimation>();
  tween.animationType = TweenAnimationType::LocalMoveY;
  tween.endFloat = 1.f;
  tween.duration = 0.2f;
  // With autoPlay off the tween waits until something plays it. The step finds it by its id, so
  // both strings have to match exactly.
  tween.autoPlay = false;
  tween.SetId("Tutorial step 2");
  Collider& volume = AddVolume(s, "Step");
  auto& step = volume.GetObject().AddComponent<TutorialTriggerPart>();
  if (c.withDisable) step.elementToDisable = &shown;
  if (c.withEnable) step.elementToEnable = &hidden;
  step.TutorialTweenId = "Tutorial step 2";
  Object& body = AddBody(s, "PlayerBody", kFarAway, "Player");
  s.Frames(2);
  EXPECT_EQ(PositionOf(hint).y, 0.f);

  body.GetTransform().SetPosition(Vec3{0.f});
  // Half a second covers the entry and the whole 0.2 s tween, so the hint must have arrived at y 1
  // even when neither element is set.
  s.Seconds(0.5f);
  EXPECT_TRUE(step.tutorialPartDone);
  EXPECT_NEAR(PositionOf(hint).y, 1.f, 1e-4f);
  EXPECT_EQ(shown.ActiveSelf(), !c.withDisable);
  EXPECT_EQ(hidden.ActiveSelf(), c.withEnable);
}

INSTANTIATE_TEST_SUITE_P(Elements, TutorialStep,
                         ::testing::Values(TutorialCase{"OnlyDisable", true, false}, TutorialCase{"OnlyEnable", false, true},
                                           TutorialCase{"Both", true, true}, TutorialCase{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The latch guards entries only; a manual run ignores it.
TEST(TutorialTriggerPart, RunsOnEntryOnceButManuallyEveryTime) {
  FlowScene s;
  Object& element = s.world.CreateObject("Element");
  Collider& volume = AddVolume(s, "Step");
  auto& step = volume.GetObject().AddComponent<TutorialTriggerPart>();
  step.elementToDisable = &element;
  Object& body = AddBody(s, "PlayerBody", kFarAway, "Player");
  s.Frames(1);

  body.GetTransform().SetPosition(Vec3{0.f});
  s.Frames(1);
  EXPECT_FALSE(element.ActiveSelf());
  // The element is switched on again by hand each time. Otherwise it would still be off from the
  // previous run, and a repeat could not be told from no run at all.
  element.SetActive(true);
  body.GetTransform().SetPosition(kFarAway);
  s.Frames(1);
  body.GetTransform().SetPosition(Vec3{0.f});
  s.Frames(1);
  EXPECT_TRUE(element.ActiveSelf()) << "a second entry does not run the step again";

  step.RunTutorialPartManually();
  EXPECT_FALSE(element.ActiveSelf());
  element.SetActive(true);
  step.RunTutorialPartManually();
  EXPECT_FALSE(element.ActiveSelf());
}

// The body stands inside from the first frame, so nothing but runOnTrigger keeps the step from
// running.
TEST(TutorialTriggerPart, ASwitchedOffStepIgnoresThePlayer) {
  FlowScene s;
  Object& element = s.world.CreateObject("Element");
  Collider& volume = AddVolume(s, "Step");
  auto& step = volume.GetObject().AddComponent<TutorialTriggerPart>();
  step.elementToDisable = &element;
  step.runOnTrigger = false;
  AddBody(s, "PlayerBody", Vec3{0.f}, "Player");
  s.Frames(3);
  EXPECT_TRUE(element.ActiveSelf());
  EXPECT_FALSE(step.tutorialPartDone);
}

}  // namespace
}  // namespace tf
