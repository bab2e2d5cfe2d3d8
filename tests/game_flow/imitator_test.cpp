/*
 * Plays swipes and taps into small tile scenes and checks how actors that copy the player's moves
 * walk, turn, stop and report their state. A typical test lays out rows of letters in a FlowScene,
 * fetches an actor's parts by position, steps a few frames so its components are running, sends
 * input and then steps on until the move is over. TapScene and StepPreviewScene hold the set-up
 * shared by the tap target and step preview tests, while the rest build their own scene. The
 * direction of the last ended swipe is a static shared by all actors, so some tests check or reset
 * it. The last tests cover when a non-player character starts its dialog and how an imitator
 * triggers the tile under it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/imitation_badge.h"
#include "game/actors/imitator_step_preview.h"
#include "game/actors/imitator_tap_tutorial.h"
#include "game/actors/player_movement.h"
#include "game/actors/imitators_manager.h"
#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

using flowtest::FlowScene;
using flowtest::ImitatorParts;
using flowtest::PlayerParts;
using flowtest::PositionOf;
using testsupport::LevelFixture;
using testsupport::LevelParts;

// A row of `count` tiles that starts with `first`.
std::string TilesFrom(char first, int count) { return first + std::string(size_t(count - 1), 'T'); }

// The player walks along z = 0, the imitator along z = 2; each row holds as many tiles as the
// case gives (1: only the tile the actor stands on, so a move to the right is refused).
struct CopyCase {
  const char* name;
  // A row of 3 starts at x = 0 and reaches x = 2, so one step to the right has room. A row of 1
  // leaves nothing to step onto.
  int playerRow, imitatorRow;
  bool imitate;
  // Tiles are one unit apart, so 1 means a step was taken and 0 means the actor was refused or
  // switched off.
  float playerX, imitatorX;       // after the swipe to the right
  // With imitate false the test takes another branch and does not read imitatorTurned.
  bool playerTurned, imitatorTurned;  // a refused move turns the actor to face +x
};

class OneSwipeForEveryone : public ::testing::TestWithParam<CopyCase> {};

bool FacesRight(const Object& o) { return o.GetTransform().Forward().x > 0.9f; }

// One swipe goes to both actors, and the length of each one's own row decides between a step and a
// turn on the spot. With rows of 1 and 3 the player stays at x = 0 and turns, while the imitator
// still walks to x = 1.
TEST_P(OneSwipeForEveryone, EachActorIsCheckedOnItsOwn) {
  const CopyCase& c = GetParam();
  FlowScene s;
  // The first string is the row farthest along z. 'I' gives an imitator that already copies, 'C'
  // one that is switched off. For the first case this yields "ITT", "", "S", and the empty middle
  // row puts the imitator at z = 2.
  s.Rows({TilesFrom(c.imitate ? 'I' : 'C', c.imitatorRow), "", TilesFrom('S', c.playerRow)});
  PlayerParts player = s.Player();
  ImitatorParts imitator = s.ImitatorAt(0, 2);
  s.Frames(2);
  // Taken before the swipe, so the switched-off case can compare headings without assuming which
  // way the imitator faces at the start.
  const Vec3 imitatorFacing = imitator.object->GetTransform().Forward();

  s.Swipe(GestureDirection::DownRight);
  // Both must be at rest, as one may be refused at once while the other is still on its way.
  ASSERT_TRUE(s.RunUntil([&] { return !player.movement->currentlyWalking && !imitator.movement->currentlyWalking; }));
  s.Frames(30);  // any turn is over

  EXPECT_NEAR(PositionOf(*player.object).x, c.playerX, 1e-3f);
  EXPECT_NEAR(PositionOf(*imitator.object).x, c.imitatorX, 1e-3f);
  EXPECT_NEAR(PositionOf(*imitator.object).z, 2.f, 1e-3f);
  EXPECT_EQ(player.movement->onlyRotated, c.playerTurned);
  // Walking to the right turns the actor to +x as well, so either a refusal or a completed step
  // must leave it facing that way.
  EXPECT_EQ(FacesRight(*player.object), c.playerTurned || c.playerX > 0.f);
  if (c.imitate) {
    EXPECT_EQ(imitator.movement->onlyRotated, c.imitatorTurned);
    EXPECT_EQ(FacesRight(*imitator.object), c.imitatorTurned || c.imitatorX > 0.f);
  } else {
    EXPECT_NEAR(imitator.object->GetTransform().Forward().x, imitatorFacing.x, 1e-4f);  // never turned
  }
}

// The last case gives both actors three tiles, so lack of room cannot be what holds the imitator
// at x = 0. The switch alone does.
INSTANTIATE_TEST_SUITE_P(
    Imitation, OneSwipeForEveryone,
    ::testing::Values(CopyCase{"ImitatorWalksWhileBlockedPlayerTurns", 1, 3, true, 0.f, 1.f, true, false},
                      CopyCase{"BothWalk", 3, 3, true, 1.f, 1.f, false, false},
                      CopyCase{"PlayerWalksWhileBlockedImitatorTurns", 3, 1, true, 1.f, 0.f, false, true},
                      CopyCase{"ImitationOffStaysPut", 3, 3, false, 1.f, 0.f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The player has no tile to the right and is refused, while the imitator has two and walks one
// step. The end of that step clears the swipe both were answering, so the refused player stops
// trying it.
TEST(Imitation, TheImitatorsEndOfMoveEndsTheBlockedPlayersRechecks) {
  FlowScene s;
  s.Rows({"ITT", "", "S"});
  PlayerParts player = s.Player();
  ImitatorParts imitator = s.ImitatorAt(0, 2);
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !imitator.movement->currentlyWalking; }));
  // Any stands for no pending direction. It has to be back before the new tile appears, or the
  // player could still answer the old swipe.
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);

  // A tile appearing where the player was refused (a bridge coming down) is not walked onto:
  // the swipe is no longer pending.
  s.AddToCell("Tile", "tile", s.ColumnOf(1), s.RowOf(0));
  // Long enough for a swipe that was still pending to carry the player onto the new tile.
  s.Frames(60);
  EXPECT_NEAR(PositionOf(*player.object).x, 0.f, 1e-3f);
  EXPECT_FALSE(player.movement->currentlyWalking);
}

// The imitator copies and has free tiles ahead, so movementAllowed is the one thing in its way.
// Unlike a refused move, which turns the actor and sets onlyRotated, this block leaves the heading
// alone too.
TEST(Imitation, MovementNotAllowedKeepsAnImitatingImitatorStill) {
  FlowScene s;
  s.Rows({"ITT"});
  ImitatorParts imitator = s.ImitatorAt(0, 0);
  s.Frames(2);
  imitator.movement->movementAllowed = false;
  s.Swipe(GestureDirection::DownRight);
  s.Frames(60);
  EXPECT_NEAR(PositionOf(*imitator.object).x, 0.f, 1e-3f);
  EXPECT_FALSE(imitator.movement->onlyRotated);
}

// Switched off in the middle of a long-press walk, an imitator stops at the next tile.
struct SwitchOffCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list must not capture anything.
  void (*switchOff)(ImitatorMovement&);
};

class SwitchedOffDuringALongPress : public ::testing::TestWithParam<SwitchOffCase> {};

// The finger stays down for the whole test, which would keep the walk going tile after tile. The
// switch-off comes between x = 0 and x = 1, and the imitator must finish that step, not freeze
// between tiles or go on to x = 2.
TEST_P(SwitchedOffDuringALongPress, StopsAtTheNextTile) {
  FlowScene s;
  s.Rows({"ITTTTT"});
  ImitatorParts imitator = s.ImitatorAt(0, 0);
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(imitator.movement->currentlyWalking);
  // Past the start but short of the tile at x = 1, so the switch-off lands in the middle of a
  // step.
  ASSERT_TRUE(s.RunUntil([&] { return PositionOf(*imitator.object).x > 0.3f; }));
  GetParam().switchOff(*imitator.imitation);
  // Time for several more steps on a row that reaches x = 5, so neither a lifted finger nor the
  // end of the row explains the stop.
  s.Seconds(3.f);
  EXPECT_NEAR(PositionOf(*imitator.object).x, 1.f, 1e-3f);
  EXPECT_FALSE(imitator.movement->currentlyWalking);
  s.Lift();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedOffDuringALongPress,
    ::testing::Values(SwitchOffCase{"TurnOffImitation", [](ImitatorMovement& m) { m.TurnOffImitation(false); }},
                      SwitchOffCase{"MovementNotAllowed", [](ImitatorMovement& m) { m.movementAllowed = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A press on the twin that rests before it lifts is still a tap.
TEST(ImitatorTap, ASlowTapSwitchesImitation) {
  FlowScene s;
  // The shifted origin puts the first tile at x = -1, so the 'C' in the second column stands at x
  // = 0.
  s.Rows({"TCT"}, {.origin = Vec3{-1.f, 0.f, 0.f}});
  ImitatorParts imitator = s.ImitatorAt(0, 0);
  s.AddCamera();
  s.Frames(2);
  Camera* cam = Camera::Main(s.world);
  ASSERT_NE(cam, nullptr);
  // Touches are given in screen points, so the tap target's world position has to go through the
  // camera.
  const Vec3 at = cam->WorldToScreenPoint(PositionOf(*imitator.tapTarget));
  // The touch begins and ends at the same point half a second apart. With no travel, a long rest
  // must not turn it into anything but a tap.
  s.input.FeedTouch(0, TouchPhase::Began, {at.x, at.y});
  s.Seconds(0.5f);
  s.input.FeedTouch(0, TouchPhase::Ended, {at.x, at.y});
  s.Frames(2);
  EXPECT_TRUE(imitator.imitation->imitatePlayerMovement);
  EXPECT_TRUE(imitator.marker->ActiveSelf());
}

// ---- the tap target ----

class TapScene : public ::testing::Test {
 protected:
  // The twin starts switched off at x = 0, with tiles from x = -1 to x = 3. The camera must be
  // there before a test taps, because taps are aimed at world positions.
  void SetUp() override {
    s.Rows({"TCTTT"}, {.origin = Vec3{-1.f, 0.f, 0.f}});
    imitator = s.ImitatorAt(0, 0);
    s.AddCamera();
    s.Frames(2);
  }
  // Reads the target's position on each call, so it still hits the twin after it has walked.
  void TapImitator() { s.TapWorld(PositionOf(*imitator.tapTarget)); }

  FlowScene s;
  // Points into the world of s and is filled by SetUp, so it is of use only while s lives.
  ImitatorParts imitator;
};

// Goes through one full cycle: a swipe ignored while off, a tap that switches on, a swipe that is
// followed, and a tap that switches off. The log count rises by one per tap, which shows that no
// tap was handled twice.
TEST_F(TapScene, ATapSwitchesImitationAndMarkerOnThenOff) {
  s.Swipe(GestureDirection::DownRight);
  s.Frames(40);
  EXPECT_NEAR(PositionOf(*imitator.object).x, 0.f, 1e-3f) << "imitation off ignores swipes";
  // Clears the swipe the twin ignored, so it is not still pending when the tap switches the twin
  // on.
  Swipes::currentlyEndedDirection = GestureDirection::Any;

  TapImitator();
  EXPECT_TRUE(imitator.imitation->imitatePlayerMovement);
  EXPECT_TRUE(imitator.marker->ActiveSelf());
  EXPECT_EQ(s.log->Count("Trigger move on/off"), 1u);

  s.Frames(5);  // a swipe right on the heels of a tap is not told apart from it
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !imitator.movement->currentlyWalking; }));
  EXPECT_NEAR(PositionOf(*imitator.object).x, 1.f, 1e-3f);

  // The twin now stands at x = 1, so this tap also shows that the target moved along with it.
  TapImitator();
  EXPECT_FALSE(imitator.imitation->imitatePlayerMovement);
  EXPECT_FALSE(imitator.marker->ActiveSelf());
  EXPECT_EQ(s.log->Count("Trigger move on/off"), 2u);
}

// The badge over the twin says whether it copies: lit after the tap that switches it on, dim
// after the one that switches it off, and it follows the manager's stop and start too, which
// the tap-toggled marker does not.
TEST_F(TapScene, TheBadgeLightsWhileTheTwinCopiesAndDimsOtherwise) {
  auto* badge = imitator.object->GetComponentInChildren<ImitationBadge>();
  ASSERT_NE(badge, nullptr);
  auto* look = badge->GetObject().GetComponent<MeshRenderer>();
  // The badge starts dim, already shrunk by offScale, so dividing gives its lit size. With an
  // offScale of 0.5, a starting scale of 0.4 would mean 0.8 when lit.
  const Vec3 full = badge->GetTransform().LocalScale() / badge->offScale;
  EXPECT_FALSE(badge->Lit());
  EXPECT_EQ(look->color, badge->offColor);

  TapImitator();
  EXPECT_TRUE(badge->Lit()) << "shown in the frame of the tap";
  EXPECT_EQ(look->color, badge->onColor);
  EXPECT_NEAR(badge->GetTransform().LocalScale().x, full.x, 1e-5f);

  // Created once the twin exists and given a frame to start, because the manager lists its
  // imitators at start-up and a twin made later would not be reached.
  auto& manager = s.world.CreateObject("Imitators").AddComponent<ImitatorsManager>();
  s.Frames(1);
  manager.StopAllImitatorsMovement();
  s.Frames(1);
  EXPECT_FALSE(badge->Lit());
  EXPECT_TRUE(imitator.marker->ActiveSelf()) << "the marker stays as the tap left it";

  manager.StartAllImitatorsMovement();
  s.Frames(1);
  // The manager's start made the twin copy again, so this tap is the one that switches it off.
  TapImitator();
  EXPECT_FALSE(badge->Lit());
  EXPECT_EQ(look->color, badge->offColor);
  EXPECT_NEAR(badge->GetTransform().LocalScale().x, full.x * badge->offScale, 1e-5f);
}

// ---- the step preview ----

// The player walks right along its row under a held swipe; the twin two rows down copies it
// towards the end of its own, shorter row.
class StepPreviewScene : public ::testing::Test {
 protected:
  // Called by each test with its own twin rows instead of from SetUp. The rows given here follow
  // the player's row and an empty one, so the first of them is grid row 2.
  void Build(std::vector<std::string> twinRows) {
    // Six tiles for the player, more than either test gives the twin, so the twin is the one that
    // runs out of room.
    std::vector<std::string> rows = {"STTTTT", ""};
    rows.insert(rows.end(), twinRows.begin(), twinRows.end());
    s.Rows(rows);
    // ImitatorAt takes world x and z, and rows run towards negative z. Tile takes column and row
    // instead, so this same cell is Tile(0, 2).
    twin = s.ImitatorAt(0, -2);
    preview = twin.object->GetComponentInChildren<ImitatorStepPreview>();
    ASSERT_NE(preview, nullptr);
    look = preview->GetObject().GetComponent<MeshRenderer>();
    s.Frames(2);
  }
  // Checks the reported state and the renderer together: enabled for a step or a refusal, disabled
  // for nothing. A preview that reports a step but draws none fails here.
  bool Shows(ImitatorStepPreview::Shown shown) const {
    return preview->State() == shown && look->Enabled() == (shown != ImitatorStepPreview::Shown::NOTHING);
  }
  FlowScene s;
  ImitatorParts twin;
  // Null until Build has run, as is the renderer below, so a test calls Build before Shows.
  ImitatorStepPreview* preview = nullptr;
  MeshRenderer* look = nullptr;
};

// The quick swipe takes the twin from column 0 to 1. The held one then sends it towards column 2
// with the preview on column 3, and once it heads for 3 the preview turns into a refusal one unit
// further on.
TEST_F(StepPreviewScene, ShowsTheTileTheTwinStepsToNextWhileTheSwipeIsHeldAndARefusalAtItsRowsEnd) {
  Build({"ITTT"});
  s.Swipe(GestureDirection::DownRight);
  s.Frames(2);
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::NOTHING)) << "a quick swipe is no held walk";
  // Both actors have to finish the quick step first, so that the held swipe starts with the twin
  // at rest on column 1.
  ASSERT_TRUE(s.RunUntil([&] { return !twin.movement->MoveRunning() && !s.Get<PlayerMovement>("player").MoveRunning(); }));

  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(twin.movement->currentlyWalking);
  ASSERT_EQ(twin.movement->nextTileTarget.Get(), &s.Tile(2, 2));
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::STEP));
  EXPECT_EQ(preview->TargetTile(), &s.Tile(3, 2)) << "the step after the tile it walks to";
  EXPECT_NEAR(PositionOf(preview->GetObject()).x, PositionOf(s.Tile(3, 2)).x, 1e-4f);
  EXPECT_NEAR(PositionOf(preview->GetObject()).z, PositionOf(s.Tile(3, 2)).z, 1e-4f);

  // Walking to the last tile of its row, the next step has no tile to go to.
  ASSERT_TRUE(s.RunUntil([&] { return twin.movement->nextTileTarget.Get() == &s.Tile(3, 2); }));
  // Gives the preview a frame to follow the twin's new target.
  s.Frames(1);
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::REFUSED));
  EXPECT_EQ(preview->TargetTile(), nullptr);
  // There is no tile to stand on, so the refusal is shown where column 4 would be: the last tile's
  // x plus one.
  EXPECT_NEAR(PositionOf(preview->GetObject()).x, PositionOf(s.Tile(3, 2)).x + 1.f, 1e-4f);
  ASSERT_TRUE(s.RunUntil([&] { return !twin.movement->MoveRunning(); }));
  EXPECT_NEAR(PositionOf(*twin.object).x, PositionOf(s.Tile(3, 2)).x, 1e-3f) << "the twin stopped where shown";

  s.Lift();
  s.Frames(1);
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::NOTHING));
}

// A rock that cannot slide on refuses the twin's step, and the preview does not push it; a twin
// switched off shows nothing.
TEST_F(StepPreviewScene, ARockThatCannotSlideOnIsARefusalAndStaysWhereItIs) {
  Build({"IR"});
  // Object ids end in column and row, so this is the rock in column 1 of grid row 2, right beside
  // the twin and with no tile behind it.
  const Vec3 rockAt = PositionOf(s.Get("rock_1_2"));
  s.PressAndSwipe(GestureDirection::DownRight);
  s.Frames(1);
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::REFUSED));
  EXPECT_NEAR(PositionOf(preview->GetObject()).x, rockAt.x, 1e-4f);
  s.Frames(30);
  // Compared exactly, so that even a slight push by the preview or the twin would show.
  EXPECT_EQ(PositionOf(s.Get("rock_1_2")), rockAt);
  EXPECT_NEAR(PositionOf(*twin.object).x, PositionOf(s.Tile(0, 2)).x, 1e-3f);

  twin.tap->React();  // what a tap on it does (the one finger is holding the swipe)
  s.Frames(1);
  EXPECT_TRUE(Shows(ImitatorStepPreview::Shown::NOTHING));
  s.Lift();
}

struct LockCase {
  const char* name;
  bool lock;
  // Whether the first tap after switching off gets through, which then both switches copying on
  // and adds one log line.
  bool tapReaches;
};

// TapScene is already a gtest fixture, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class TurnOffImitation : public TapScene, public ::testing::WithParamInterface<LockCase> {};

// When locked, the first tap changes nothing and the log count stays 0. When not locked, the same
// tap switches copying on again. TurnOnImitation ends with copying on in both cases, and the last
// tap proves that the lock is gone.
TEST_P(TurnOffImitation, LocksTheTapTargetOnlyWhenAskedUntilTurnedOnAgain) {
  // The twin of this scene starts switched off, so it is switched on here to give TurnOffImitation
  // something to change.
  imitator.imitation->imitatePlayerMovement = true;
  imitator.imitation->TurnOffImitation(GetParam().lock);
  EXPECT_FALSE(imitator.imitation->imitatePlayerMovement);

  TapImitator();
  EXPECT_EQ(imitator.imitation->imitatePlayerMovement, GetParam().tapReaches);
  EXPECT_EQ(s.log->Count("Trigger move on/off"), GetParam().tapReaches ? 1u : 0u);

  imitator.imitation->TurnOnImitation();
  EXPECT_TRUE(imitator.imitation->imitatePlayerMovement);
  TapImitator();  // unlocked: the tap reaches it and switches it off
  EXPECT_FALSE(imitator.imitation->imitatePlayerMovement);
}

INSTANTIATE_TEST_SUITE_P(Lock, TurnOffImitation,
                         ::testing::Values(LockCase{"Locked", true, false}, LockCase{"NotLocked", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tap component sits on an object with no parent, so it finds none of the ancestors it works
// with. React must then leave the marker active and write no log line.
TEST(ImitatorTap, ATapTargetWithoutBothAncestorsDoesNothing) {
  FlowScene s;
  Object& loose = s.world.CreateObject("LooseTap");
  Object& marker = s.world.CreateObject("Marker");
  auto& tap = loose.AddComponent<ImitatorTapReactable>();
  tap._indicator = &marker;
  s.Frames(1);
  tap.React();
  EXPECT_TRUE(marker.ActiveSelf());
  EXPECT_FALSE(s.log->Contains("Trigger move on/off"));
}

// ---- the manager ----

TEST(ImitatorsManager, StopAndStartReachEveryListedImitatorAndLeaveTheMarkers) {
  FlowScene s;
  // The origin puts row 0 at z = 2 and each further row one unit lower, so row 2 lies at z = 0 and
  // row -2 at z = 4.
  s.Rows({"ITTT", "", "ITTT"}, {.origin = Vec3{0.f, 0.f, 2.f}});
  ImitatorParts a = s.ImitatorAt(0, 0);
  ImitatorParts b = s.ImitatorAt(0, 2);
  auto& manager = s.world.CreateObject("Imitators").AddComponent<ImitatorsManager>();
  // The manager fills its lists during these frames, so both imitators have to exist by now.
  s.Frames(2);
  ASSERT_EQ(ImitatorsManager::Instance(), &manager);
  b.tap->React();  // the player switched B off: its marker goes off with it
  ASSERT_FALSE(b.imitation->imitatePlayerMovement);

  // Created after the manager's start-up: not in its lists.
  s.AddToCell("Imitator", "late", 0, -2, LevelFixture::kActorHeight);  // at z = 4, beyond the rows
  ImitatorParts late = s.Imitator("late_0_-2");
  // Set to off so that a start call reaching it by mistake would show as true below.
  late.imitation->imitatePlayerMovement = false;
  s.Frames(1);

  manager.StopAllImitatorsMovement();
  EXPECT_FALSE(a.imitation->imitatePlayerMovement);
  EXPECT_FALSE(b.imitation->imitatePlayerMovement);
  manager.StartAllImitatorsMovement();
  EXPECT_TRUE(a.imitation->imitatePlayerMovement);
  // Starting switches on every listed imitator and does not restore what was there before the
  // stop: B copies again although a tap had switched it off.
  EXPECT_TRUE(b.imitation->imitatePlayerMovement);
  EXPECT_FALSE(late.imitation->imitatePlayerMovement);
  EXPECT_TRUE(a.marker->ActiveSelf());
  EXPECT_FALSE(b.marker->ActiveSelf()) << "only a tap toggles the marker";
}

TEST(ImitatorsManager, ASecondManagerLeavesTheSlotToTheFirst) {
  FlowScene s;
  auto& first = s.world.CreateObject("First").AddComponent<ImitatorsManager>();
  s.world.CreateObject("Second").AddComponent<ImitatorsManager>();
  EXPECT_EQ(ImitatorsManager::Instance(), &first);
  // The slot reads as empty after this. The second manager does not move up into it.
  s.world.Destroy(first.GetObject());
  s.Frames(1);
  EXPECT_EQ(ImitatorsManager::Instance(), nullptr) << "a destroyed manager counts as absent";
}

// ---- the tap hint ----

TEST(ImitatorTapTutorial, FadesOutOnceTheFirstTimeTheImitatorImitates) {
  FlowScene s;
  s.Rows({"C"});
  ImitatorParts imitator = s.ImitatorAt(0, 0);
  Object& hint = s.world.CreateObject("TapHint");
  Image& icon = s.world.CreateObject("Icon", &hint).AddComponent<Image>();
  Text& text = s.world.CreateObject("Label", &hint).AddComponent<Text>();
  // The tutorial has an object of its own outside the hint, so hiding the hint does not stop it.
  // Otherwise the last part of the test could not catch a second fade.
  auto& tutorial = s.world.CreateObject("Tutorial").AddComponent<ImitatorTapTutorial>();
  tutorial.tapCanvasObject = &hint;
  tutorial.tapIcon = &icon;
  tutorial.tapText = &text;
  tutorial._imitatorMovement = imitator.imitation;
  s.Frames(30);
  EXPECT_EQ(icon.color.a, 1.f) << "nothing happens while the imitator does not imitate";

  imitator.imitation->imitatePlayerMovement = true;
  // Half of a one-second fade from 1 leaves an alpha of 0.5. The tolerance allows for about 0.05
  // seconds of frame steps.
  s.Seconds(0.5f);
  EXPECT_NEAR(icon.color.a, 0.5f, 0.05f) << "linear over one second";
  EXPECT_NEAR(text.color.a, 0.5f, 0.05f);
  EXPECT_TRUE(hint.ActiveSelf());
  // 1.1 seconds in total, past the end of the fade, so the alphas must be exactly 0 and the hint
  // hidden.
  s.Seconds(0.6f);
  EXPECT_EQ(icon.color.a, 0.f);
  EXPECT_EQ(text.color.a, 0.f);
  EXPECT_FALSE(hint.ActiveSelf());

  // Never shown again, whatever the imitation does later.
  hint.SetActive(true);
  icon.color.a = 1.f;
  imitator.imitation->imitatePlayerMovement = false;
  // Two frames with copying off make the next line a real change from off to on, the same event
  // that started the first fade.
  s.Frames(2);
  imitator.imitation->imitatePlayerMovement = true;
  s.Seconds(1.5f);
  EXPECT_TRUE(hint.ActiveSelf());
  EXPECT_EQ(icon.color.a, 1.f);
}

// ---- dialog start of non-player characters ----

class CountingNpc : public BaseNpc {
 public:
  // A counter and not a flag, so that a second start would be noticed.
  int starts = 0;

 protected:
  void StartDialog() override { ++starts; }
};

// Holds the check at false for five frames, then lets it answer true. The dialog must start once,
// although the check goes on being asked each frame.
TEST(BaseNpc, StartsItsDialogOnceWhenItsCheckFirstAnswersTrue) {
  FlowScene s;
  auto& npc = s.world.CreateObject("Npc").AddComponent<CountingNpc>();
  bool answer = false;
  int evaluations = 0;
  // Captures by reference, so the test can change the answer and read the count while the
  // character holds the check.
  npc.AppendDialogStartCheck([&] {
    ++evaluations;
    return answer;
  });
  s.Frames(5);
  EXPECT_EQ(npc.starts, 0);
  EXPECT_FALSE(npc.dialogActionFinished);
  answer = true;
  s.Frames(5);
  EXPECT_EQ(npc.starts, 1);
  EXPECT_TRUE(npc.dialogActionFinished);
  const int before = evaluations;
  s.Frames(3);
  EXPECT_EQ(npc.starts, 1);
  EXPECT_EQ(evaluations, before + 3) << "still evaluated every frame after the start";
  EXPECT_EQ(npc.ActorId(), Actor::kDefaultActorId);
}

struct CheckCase {
  const char* name;
  // Answers in the order their checks are appended.
  std::vector<bool> appended;
  bool starts;
};

class ImitatorDialogCheck : public ::testing::TestWithParam<CheckCase> {};

// Conditions are not combined: a later one replaces the answer of those before it. True then false
// starts nothing, false then true starts the dialog, and with none appended the answer stays
// false.
TEST_P(ImitatorDialogCheck, StartsFalseAndTheLastAppendedConditionDecides) {
  FlowScene s;
  s.Rows({"C"});
  ImitatorParts imitator = s.ImitatorAt(0, 0);
  // The answer is captured by value, as the loop variable is gone by the time the check is asked.
  for (bool answer : GetParam().appended) imitator.imitator->AppendDialogStartCheck([answer] { return answer; });
  s.Frames(3);
  EXPECT_EQ(imitator.imitator->dialogActionFinished, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Checks, ImitatorDialogCheck,
                         ::testing::Values(CheckCase{"NothingAppended", {}, false},
                                           CheckCase{"TrueAppended", {true}, true},
                                           CheckCase{"TrueThenFalse", {true, false}, false},
                                           CheckCase{"FalseThenTrue", {false, true}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both imitators run in one world, so a check kept in shared state would start the second dialog
// as well.
TEST(ImitatorDialogCheck, ACheckAppendedToOneImitatorDoesNotReachAnother) {
  FlowScene s;
  // The dot leaves a cell empty, which puts the second imitator at x = 2.
  s.Rows({"C.C"});
  ImitatorParts a = s.ImitatorAt(0, 0);
  ImitatorParts b = s.ImitatorAt(2, 0);
  a.imitator->AppendDialogStartCheck([] { return true; });
  s.Frames(3);
  EXPECT_TRUE(a.imitator->dialogActionFinished);
  EXPECT_FALSE(b.imitator->dialogActionFinished);
}

// A tile that counts how often it is triggered.
class TriggerCountingTile : public Component, public ITile {
 public:
  int triggered = 0;
  // The interface demands these, but they do nothing here. TriggerTile alone leaves a trace.
  void SetTileType(TileTypes) override {}
  void UnlockTile() override {}
  void LockTile() override {}
  void UnParentFromTile() override {}
  void TriggerTile() override { ++triggered; }
  TileTypes GetTileType() const override { return TileTypes::SINGLE; }
};

TEST(Imitator, TriggerTileTriggersTheTileItStandsOn) {
  FlowScene s;
  Object& tile = s.world.CreateObject("Tile");
  // The layer and the collider are what let the imitator's ground checker find this hand-made
  // tile.
  tile.SetLayer(flowtest::kTileLayer);
  tile.AddComponent<BoxCollider>().SetSize({1.f, 0.5f, 1.f});
  auto& counting = tile.AddComponent<TriggerCountingTile>();
  // A tile that only counts (no content makes one), under the shipped imitator.
  s.AddToCell("Imitator", "imitator", 0, 0, LevelFixture::kActorHeight);
  ImitatorParts imitator = s.Imitator("imitator_0_0");
  imitator.imitator->TriggerTile();  // before its ground checker has met a tile: nothing
  // Lets the ground checker meet the tile. Two calls with a count of 1 then prove that the first
  // one did nothing.
  s.Frames(2);
  imitator.imitator->TriggerTile();
  EXPECT_EQ(counting.triggered, 1);
}

}  // namespace
}  // namespace tf
