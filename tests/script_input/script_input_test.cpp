// The finger commands of headless scripts (swipe, longswipe, release, tap, tapxy, doubletap,
// press, drag, lift),
// played on a small scene file through the real touch input, pointer routing and gesture
// recognizers: a probe on the scene notes what the recognizers and a button report.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_loader.h"
#include "engine/data/script.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/long_press_gesture.h"
#include "engine/input/script_input.h"
#include "engine/input/swipe_gesture.h"
#include "engine/input/tap_gesture.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace tf {
namespace {

// Runs short finger scripts against a scene built from text and compares what was recognized with
// an expected list of notes. A script moves a finger in the world's input, the recognizers that
// the probe registered in Start call back into it, and each callback adds a line to its notes; a
// button in the scene adds its line by calling the probe's Note directly. The fixture has to load
// the scene and step the world once before a script runs, or no recognizer would be listening. The
// finger and the notes live in the world, so they carry over from one Run to the next within a
// test.
const char* DirectionName(SwipeDirection d) {
  // Indexed by the enumerator's value, so the order here must follow SwipeDirection exactly; a new
  // direction needs its name at the same position.
  static const char* const names[] = {"Left", "Right", "Down", "DownLeft", "DownRight", "Up", "UpLeft", "UpRight", "Any"};
  return names[static_cast<int>(d)];
}

// Watches the screen the way a game would: a swipe that tells all eight directions apart, a
// long press, a tap and a double tap that look through the main camera for what they hit, and
// an operation that the scene's button calls.
class GestureProbe : public Component {
  TF_COMPONENT(GestureProbe)
 public:
  // Kept in the order of arrival and never cleared, so a test that compares the whole list also
  // proves that nothing else was reported.
  std::vector<std::string> notes;
  // World times of the last swipe end and long press end; -1 means it has not happened yet.
  double swipeEndedAt = -1.0, longEndedAt = -1.0;

  // Public because the scene's buttons call it by name with their own text, besides the callbacks
  // below.
  void Note(const std::string& what) { notes.push_back(what); }

  void Start() override {
    // The swipe has to end while the finger is still down: the long swipe tests expect its note
    // before any release and measure the hold from that moment.
    swipe.endMode = SwipeEndMode::EndImmediately;
    swipe.minimumSpeedUnits = 1.f;
    swipe.directionThreshold = 0.5f;
    // One touch is expected to give both a long press and a swipe, as in "long:began",
    // "swipe:DownRight", "long:ended", so neither may shut the other out.
    swipe.AllowSimultaneousExecutionWithAllGestures();
    swipe.stateUpdated = [this](GestureRecognizer&) { OnSwipe(); };
    // Taken from the script player's own constant, so the probe's threshold follows when that
    // value changes.
    longPress.minimumDurationSeconds = static_cast<float>(ScriptInput::kLongPressSeconds);
    longPress.stateUpdated = [this](GestureRecognizer&) { OnLongPress(); };
    tap.stateUpdated = [this](GestureRecognizer& r) { OnTap(r, "tap"); };
    // The single tap recognizer keeps reporting beside this one, which is why a double tap leaves
    // three notes: tap, tap, double.
    doubleTap.numberOfTapsRequired = 2;
    doubleTap.stateUpdated = [this](GestureRecognizer& r) { OnTap(r, "double"); };
    GestureSystem& gestures = GetWorld().GetModule<GestureSystem>();
    // The casts give the braced list one element type; pointers to three different recognizer
    // classes would not deduce to a common one.
    for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(&swipe), static_cast<GestureRecognizer*>(&longPress),
                                 static_cast<GestureRecognizer*>(&tap), static_cast<GestureRecognizer*>(&doubleTap)}) {
      gestures.AddGesture(*r);
    }
  }

 private:
  // Both end times come from this one clock, so their difference is the time the finger was held.
  double Now() const { return GetWorld().GetTime().unscaledTime; }

  void OnSwipe() {
    // The callback runs on other state changes too; letting only the end through gives one note
    // for each swipe.
    if (swipe.State() != GestureRecognizerState::Ended) return;
    Note(fmt::format("swipe:{}", DirectionName(swipe.EndDirection())));
    swipeEndedAt = Now();
  }
  void OnLongPress() {
    // Began and ended are noted separately, so a test can tell a press that is still held from one
    // that was lifted.
    if (longPress.State() == GestureRecognizerState::Began) Note("long:began");
    if (longPress.State() != GestureRecognizerState::Ended) return;
    Note("long:ended");
    longEndedAt = Now();
  }
  // Shared by both tap recognizers; the recognizer passed in supplies the state and position, and
  // the kind only labels the note.
  void OnTap(GestureRecognizer& r, const char* kind) {
    if (r.State() == GestureRecognizerState::Ended) Note(fmt::format("{}:{}", kind, HitAt(r.FocusPosition())));
  }
  // Turns a screen point into the name of the object under it by casting a ray from the main
  // camera. Failures come back as words of their own, so they show up in the notes instead of
  // passing for a hit.
  std::string HitAt(Vec2 at) {
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return "no camera";
    const Ray ray = camera->ScreenPointToRay({at.x, at.y, 0.f});
    // The mask ~0u has every bit set, so no layer is left out of the search.
    if (!Physics::Raycast(GetWorld(), ray.origin, ray.direction, Physics::kInfinity, ~0u, _hit)) return "nothing";
    return _hit.GetObject() ? _hit.GetObject()->Name() : "gone";
  }

  SwipeGestureRecognizer swipe;
  LongPressGestureRecognizer longPress;
  TapGestureRecognizer tap;
  TapGestureRecognizer doubleTap;
  RaycastHit _hit;
};

}  // namespace

// This makes the "GestureProbe" type and the "GestureProbe.Note" calls in the scene text
// resolvable by name. Renaming either one means changing the scene as well.
TF_REGISTER_COMPONENT(GestureProbe) { type.Op("Note", &GestureProbe::Note); }

namespace {

// On the default 1080 x 1920 screen: a camera 10 in front of two boxes 3 apart, a box far to
// the side and one behind the camera; a canvas with a 400 x 200 button centred at (540, 360)
// and a button placed off the screen.
constexpr const char* kScene = R"({
  "objects": [
    { "id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
    { "id": "hand", "name": "Hand", "components": [ { "type": "GestureProbe" } ] },
    { "id": "left", "name": "Left", "transform": { "position": [-1.5, 0, 0] }, "components": [ { "type": "BoxCollider" } ] },
    { "id": "right", "name": "Right", "transform": { "position": [1.5, 0, 0] }, "components": [ { "type": "BoxCollider" } ] },
    { "id": "far", "name": "Far", "transform": { "position": [40, 0, 0] }, "components": [ { "type": "BoxCollider" } ] },
    { "id": "behind", "name": "Behind", "transform": { "position": [0, 0, -20] }, "components": [ { "type": "BoxCollider" } ] },
    { "id": "ui", "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "id": "play", "name": "Play", "components": [
        { "type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [0, -600] },
        { "type": "Button", "onClick": [ { "target": "#hand", "call": "GestureProbe.Note", "arg": "click:Play" } ] } ] },
      { "id": "away", "name": "Away", "components": [
        { "type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [2000, 0] },
        { "type": "Button", "onClick": [ { "target": "#hand", "call": "GestureProbe.Note", "arg": "click:Away" } ] } ] }
    ] }
  ]
})";

// Loads the scene into a fresh world for each test. The members are public because the set-up
// functions of the bad line cases reach into the fixture from outside.
class ScriptInputScene : public ::testing::Test {
 public:
  void SetUp() override {
    ApplyProject(ProjectSettings::Defaults());
    ContentErrors errors;
    // A fatal failure here keeps the test body from running, so the tests can use the probe and
    // camera pointers without checking them.
    ASSERT_TRUE(LoadSceneAdditive(world, kScene, "input.json", DiskContentSource(), errors))
        << (errors.Empty() ? "" : errors.Lines().front());
    world.Step();  // the probe starts its recognizers before any finger comes down
    probe = Find("#hand")->GetComponent<GestureProbe>();
    camera = Find("#camera")->GetComponent<Camera>();
  }

  Object* Find(const char* ref) { return world.GetModule<SceneIds>().Find(ref); }

  // The script's error, empty when it ran through.
  std::string Run(const std::string& script) {
    std::string error;
    // Each call makes a new runner on the same world. A finger left down by one script is
    // therefore still down for the next, which lets a test check the state between "longswipe" and
    // "release".
    if (ScriptRunner(world).Run(script, "hand.script", error)) return "";
    // An empty string means success to the callers, so a failure without a message must be given
    // some text.
    return error.empty() ? "failed without a message" : error;
  }

  // A touch can still be listed in its final phase, so being found is not enough: a finished one
  // counts as lifted.
  bool FingerDown() {
    const Touch* t = world.GetModule<Input>().FindTouch(ScriptInput::kFingerId);
    return t && !IsTouchFinished(t->phase);
  }

  // Declared before the world and so destroyed after it, which keeps the capture active while the
  // world is torn down.
  ScopedLogCapture log;
  World world;
  GestureProbe* probe = nullptr;
  Camera* camera = nullptr;
};

// ---- swipes ----

struct SwipeCase {
  const char* word;
  const char* direction;  // as the recognizer reports it
};
// GoogleTest finds this overload by the argument's type and prints the word in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.word; }

class Swipes : public ScriptInputScene, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, GiveTheRecognizersDirection) {
  ASSERT_EQ(Run(fmt::format("swipe {}", GetParam().word)), "");
  // Comparing the whole list shows that the swipe was reported once and was not also taken for a
  // tap or a long press.
  EXPECT_EQ(probe->notes, (std::vector<std::string>{fmt::format("swipe:{}", GetParam().direction)}));
  EXPECT_FALSE(FingerDown());
}

// Covers the eight short words, the eight long ones and two in lower case. The word doubles as the
// test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, Swipes,
    ::testing::Values(SwipeCase{"UR", "UpRight"}, SwipeCase{"UL", "UpLeft"}, SwipeCase{"DR", "DownRight"},
                      SwipeCase{"DL", "DownLeft"}, SwipeCase{"U", "Up"}, SwipeCase{"D", "Down"},
                      SwipeCase{"L", "Left"}, SwipeCase{"R", "Right"}, SwipeCase{"UpRight", "UpRight"},
                      SwipeCase{"UpLeft", "UpLeft"}, SwipeCase{"DownRight", "DownRight"},
                      SwipeCase{"DownLeft", "DownLeft"}, SwipeCase{"Up", "Up"}, SwipeCase{"Down", "Down"},
                      SwipeCase{"Left", "Left"}, SwipeCase{"Right", "Right"}, SwipeCase{"dr", "DownRight"},
                      SwipeCase{"upleft", "UpLeft"}),
    [](const auto& info) { return std::string(info.param.word); });

TEST_F(ScriptInputScene, SwipesInARowEachCount) {
  // No waits stand between the lines: each swipe must lift its finger before the next begins, or
  // that line would be refused because the finger is still down.
  ASSERT_EQ(Run("swipe UR\nswipe DL\nswipe R"), "");
  EXPECT_EQ(probe->notes, (std::vector<std::string>{"swipe:UpRight", "swipe:DownLeft", "swipe:Right"}));
}

// ---- long swipes ----

TEST_F(ScriptInputScene, LongSwipeKeepsTheFingerDownUntilRelease) {
  ASSERT_EQ(Run("longswipe DR"), "");
  EXPECT_EQ(probe->notes, (std::vector<std::string>{"long:began", "swipe:DownRight"}))
      << "the long press runs before the finger moves";
  EXPECT_TRUE(FingerDown());

  ASSERT_EQ(Run("wait 2"), "");
  EXPECT_TRUE(FingerDown()) << "still down two seconds later";
  // The last note is still the swipe, so the long press has not ended during the wait.
  EXPECT_EQ(probe->notes.back(), "swipe:DownRight");

  ASSERT_EQ(Run("release"), "");
  EXPECT_FALSE(FingerDown());
  EXPECT_EQ(probe->notes, (std::vector<std::string>{"long:began", "swipe:DownRight", "long:ended"}));

  ASSERT_EQ(Run("swipe UL"), "") << "the finger is free again";
  EXPECT_EQ(probe->notes.back(), "swipe:UpLeft");
}

struct HoldCase {
  const char* script;
  // Seconds the finger should rest after the swipe; must match the number written in the script.
  double hold;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.script; }

class LongSwipeHolds : public ScriptInputScene, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LongSwipeHolds, ThenLiftsByItself) {
  ASSERT_EQ(Run(GetParam().script), "");
  EXPECT_EQ(probe->notes, (std::vector<std::string>{"long:began", "swipe:DownLeft", "long:ended"}));
  EXPECT_FALSE(FingerDown());
  // Runs from the end of the swipe, which comes with the finger still down, to the end of the long
  // press at the lift.
  const double held = probe->longEndedAt - probe->swipeEndedAt;
  const double step = 1.0 / 60.0;
  // Time advances in frames, so the hold is checked with a margin of half a frame below and two
  // above: for 0.5 seconds that accepts about 0.492 to 0.533.
  EXPECT_GE(held, GetParam().hold - step / 2);
  EXPECT_LE(held, GetParam().hold + 2 * step);
}

// The scripts contain spaces and dots, which test names may not, so the tests are named by index:
// Hold0, Hold1, Hold2.
INSTANTIATE_TEST_SUITE_P(Seconds, LongSwipeHolds,
                         ::testing::Values(HoldCase{"longswipe DownLeft 0", 0.0}, HoldCase{"longswipe DL 0.5", 0.5},
                                           HoldCase{"longswipe DL 2.5", 2.5}),
                         [](const auto& info) { return fmt::format("Hold{}", info.index); });

// ---- taps ----

enum class View { Front, Level, Perspective };

// Moves the scene's camera before a script runs, so that finding an object's place on the screen
// and casting the ray back are tested from different views.
void Place(Camera& camera, View view) {
  Transform& t = camera.GetTransform();
  switch (view) {
    case View::Front:
      return;
    case View::Level: {  // pitched and turned like a level's camera, looking at the origin
      const Quat q = QuatFromEulerDegrees({40.f, 135.f, 0.f});
      t.SetRotation(q);
      // Steps back 15 units against the viewing direction, which keeps the origin in the middle of
      // the view whatever the rotation is.
      t.SetPosition(-(q * Vec3{0.f, 0.f, 1.f}) * 15.f);
      return;
    }
    case View::Perspective:
      camera.orthographic = false;
      camera.fieldOfView = 60.f;
      return;
  }
}

// Used by both the tap and the held finger suites; the notes are the complete list expected, in
// order.
struct TapCase {
  const char* name;
  View view;
  const char* script;
  std::vector<std::string> notes;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class Taps : public ScriptInputScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, ReachWhatTheFingerLandsOn) {
  // Must come before the script, which works out an object's screen point from where the camera
  // stands at that time.
  Place(*camera, GetParam().view);
  ASSERT_EQ(Run(GetParam().script), "");
  EXPECT_EQ(probe->notes, GetParam().notes);
  EXPECT_FALSE(FingerDown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    ::testing::Values(
        TapCase{"ObjectThroughFrontCamera", View::Front, "tap #left", {"tap:Left"}},
        TapCase{"OtherObjectThroughFrontCamera", View::Front, "tap #right", {"tap:Right"}},
        TapCase{"ObjectThroughLevelCamera", View::Level, "tap #left", {"tap:Left"}},
        TapCase{"OtherObjectThroughLevelCamera", View::Level, "tap #right", {"tap:Right"}},
        TapCase{"ObjectThroughPerspectiveCamera", View::Perspective, "tap #left", {"tap:Left"}},
        TapCase{"ObjectByName", View::Front, "tap Right", {"tap:Right"}},
        TapCase{"PixelOnAnObject", View::Front, "tapxy 252 960", {"tap:Left"}},
        TapCase{"PixelOnNothing", View::Front, "tapxy 540 960", {"tap:nothing"}},
        TapCase{"PixelOnTheButtonClicksIt", View::Front, "tapxy 540 360", {"click:Play"}},
        TapCase{"PixelOnTheButtonsEdge", View::Front, "tapxy 340 260", {"click:Play"}},
        TapCase{"PixelJustBelowTheButton", View::Front, "tapxy 540 259", {"tap:nothing"}},
        TapCase{"ButtonByItsObject", View::Front, "tap #play", {"click:Play"}},
        TapCase{"DoubleTap", View::Front, "doubletap #right", {"tap:Right", "tap:Right", "double:Right"}},
        TapCase{"DoubleTapThroughLevelCamera", View::Level, "doubletap #left", {"tap:Left", "tap:Left", "double:Left"}},
        TapCase{"TapsSecondsApartAreNoDoubleTap", View::Front, "tap #left\nwait 1\ntap #left", {"tap:Left", "tap:Left"}},
        TapCase{"TapAfterAReleasedLongSwipe", View::Front, "longswipe UR\nrelease\ntap #left",
                {"long:began", "swipe:UpRight", "long:ended", "tap:Left"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a held finger: press, drag, lift ----

class HeldFinger : public ScriptInputScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HeldFinger, PlaysThroughTheRecognizersStepByStep) {
  Place(*camera, GetParam().view);
  ASSERT_EQ(Run(GetParam().script), "");
  EXPECT_EQ(probe->notes, GetParam().notes);
  EXPECT_FALSE(FingerDown());
}

// The length of the press decides the outcome: lifted after 0.4 seconds it is a long press and
// still a tap, after a full second only a long press. The drags move 150 pixels on both axes, from
// (540, 960) to (690, 1110) for UpRight and to (390, 810) for DownLeft; without a rest beforehand
// no long press begins.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldFinger,
    ::testing::Values(
        TapCase{"QuickPressAndLiftIsATap", View::Front, "press #left\nlift", {"tap:Left"}},
        TapCase{"SlowTapBeginsTheLongPressAndStillTaps", View::Level, "press #right\nwait 0.4\nlift",
                {"long:began", "long:ended", "tap:Right"}},
        TapCase{"PressHeldPastATapIsOnlyALongPress", View::Front, "press 252 960\nwait 1\nlift",
                {"long:began", "long:ended"}},
        TapCase{"PressRestsThenSwipes", View::Front, "press 540 960\nwait 0.3\ndrag 690 1110\nwait 0.5\nlift",
                {"long:began", "swipe:UpRight", "long:ended"}},
        TapCase{"QuickDragIsASwipe", View::Front, "press 540 960\ndrag 390 810\nlift", {"swipe:DownLeft"}},
        TapCase{"ReleaseLiftsAPressToo", View::Front, "press #left\nrelease", {"tap:Left"}},
        TapCase{"PressOnAButtonClicksItOnLift", View::Front, "press #play\nwait 0.1\nlift", {"click:Play"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptInputScene, PressLeavesTheFingerDownWhereItLanded) {
  ASSERT_EQ(Run("press 100 200"), "");
  // Fatal on purpose: the next line dereferences the touch, and FindTouch gives null when there is
  // none.
  ASSERT_TRUE(FingerDown());
  EXPECT_EQ(world.GetModule<Input>().FindTouch(ScriptInput::kFingerId)->position, (Vec2{100.f, 200.f}));
  ASSERT_EQ(Run("drag 300 400"), "");
  EXPECT_EQ(world.GetModule<Input>().FindTouch(ScriptInput::kFingerId)->position, (Vec2{300.f, 400.f}));
  ASSERT_EQ(Run("lift"), "");
  EXPECT_FALSE(FingerDown());
}

// ---- bad lines ----

struct BadCase {
  const char* name;
  const char* script;
  // Starts with the line number, since the check puts "hand.script:" in front of it.
  const char* error;  // the start of the message, after the file name
  // Optional change to the scene before the script runs. As a plain function pointer it takes only
  // lambdas without captures, which get the fixture as their argument.
  void (*setup)(ScriptInputScene&) = nullptr;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadLines : public ScriptInputScene, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLines, StopTheRunNamingFileAndLine) {
  const BadCase& c = GetParam();
  if (c.setup) c.setup(*this);
  const std::string error = Run(c.script);
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" test. A script that wrongly succeeds gives an empty string and fails here too.
  EXPECT_EQ(error.rfind(std::string("hand.script:") + c.error, 0), 0u) << error;
  // Only a first line can promise an untouched scene. When a later line is refused, the earlier
  // ones have already played: "longswipe DR" before a refused "swipe UL" leaves notes and a finger
  // down.
  if (error.rfind("hand.script:1:", 0) == 0) {
    EXPECT_TRUE(probe->notes.empty()) << "a refused first line plays nothing";
    EXPECT_FALSE(FingerDown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLines,
    ::testing::Values(
        BadCase{"UnknownDirection", "swipe Sideways", "1: unknown direction 'Sideways'"},
        BadCase{"SwipeWithoutDirection", "swipe", "1: usage: swipe DIRECTION"},
        BadCase{"SwipeWithTwoDirections", "swipe UR UL", "1: usage: swipe DIRECTION"},
        BadCase{"LongSwipeUnknownDirection", "longswipe North 1", "1: unknown direction 'North'"},
        BadCase{"LongSwipeNegativeHold", "longswipe UR -1", "1: '-1' is not a number of seconds"},
        BadCase{"LongSwipeWordForHold", "longswipe UR soon", "1: 'soon' is not a number of seconds"},
        BadCase{"LongSwipeEndlessHold", "longswipe UR 1e12", "1: '1e12' is not a number of seconds"},
        BadCase{"LongSwipeTooManyWords", "longswipe UR 1 2", "1: usage: longswipe DIRECTION [SECONDS]"},
        BadCase{"ReleaseWithNothingDown", "release", "1: no finger is down"},
        BadCase{"ReleaseTwice", "longswipe DR\nrelease\nrelease", "3: no finger is down"},
        BadCase{"ReleaseAfterTimedLongSwipe", "longswipe DR 0.2\nrelease", "2: no finger is down"},
        BadCase{"ReleaseWithWords", "release now", "1: usage: release"},
        BadCase{"SwipeWhileHeld", "frames 1\nlongswipe DR\nswipe UL", "3: the finger is still down"},
        BadCase{"LongSwipeWhileHeld", "longswipe DR\nlongswipe UL 1", "2: the finger is still down"},
        BadCase{"TapWhileHeld", "longswipe DR\ntap #left", "2: the finger is still down"},
        BadCase{"TapXYWhileHeld", "longswipe DR\ntapxy 10 10", "2: the finger is still down"},
        BadCase{"DoubleTapWhileHeld", "longswipe DR\ndoubletap #left", "2: the finger is still down"},
        BadCase{"TapUnknownObject", "tap #nothing", "1: no object '#nothing'"},
        BadCase{"TapOffTheSide", "tap #far", "1: '#far' is off screen"},
        BadCase{"TapBehindTheCamera", "tap #behind", "1: '#behind' is off screen"},
        BadCase{"TapButtonOffTheScreen", "tap #away", "1: '#away' is off screen"},
        BadCase{"TapWithoutObject", "tap", "1: usage: tap OBJECT"},
        BadCase{"TapWithoutMainCamera", "tap #left", "1: no main camera",
                [](ScriptInputScene& s) { s.camera->GetObject().SetTag("Untagged"); }},
        BadCase{"TapWithCameraSwitchedOff", "tap #left", "1: no main camera",
                [](ScriptInputScene& s) { s.camera->SetEnabled(false); }},
        BadCase{"DoubleTapWithoutMainCamera", "doubletap #right", "1: no main camera",
                [](ScriptInputScene& s) { s.camera->GetObject().SetActive(false); }},
        BadCase{"DoubleTapUnknownObject", "doubletap #nothing", "1: no object '#nothing'"},
        BadCase{"TapXYOneNumber", "tapxy 10", "1: usage: tapxy X Y"},
        BadCase{"TapXYWords", "tapxy left top", "1: 'left top' is not a screen point"},
        BadCase{"TapXYLeftOfTheScreen", "tapxy -1 10", "1: (-1, 10) is off the 1080x1920 screen"},
        BadCase{"TapXYAboveTheScreen", "tapxy 10 1920", "1: (10, 1920) is off the 1080x1920 screen"},
        BadCase{"TapXYFarBeyondAnyScreen", "tapxy 1e40 5", "1: (1e40, 5) is off the 1080x1920 screen"},
        BadCase{"PressWithoutWhere", "press", "1: usage: press X Y | press OBJECT"},
        BadCase{"PressOffTheScreen", "press -5 10", "1: (-5, 10) is off the 1080x1920 screen"},
        BadCase{"PressUnknownObject", "press #nothing", "1: no object '#nothing'"},
        BadCase{"PressOffTheCamerasView", "press #far", "1: '#far' is off screen"},
        BadCase{"PressWhileHeld", "press 10 10\npress 20 20", "2: the finger is still down"},
        BadCase{"SwipeWhilePressed", "press 10 10\nswipe UR", "2: the finger is still down"},
        BadCase{"TapWhilePressed", "press 10 10\ntap #left", "2: the finger is still down"},
        BadCase{"DragWithNothingDown", "drag 10 10", "1: no finger is down to drag"},
        BadCase{"DragOffTheScreen", "press 10 10\ndrag 2000 10", "2: (2000, 10) is off the 1080x1920 screen"},
        BadCase{"DragOneNumber", "press 10 10\ndrag 5", "2: usage: drag X Y"},
        BadCase{"LiftWithNothingDown", "lift", "1: no finger is down to lift"},
        BadCase{"LiftTwice", "press 10 10\nlift\nlift", "3: no finger is down to lift"},
        BadCase{"LiftWithWords", "press 10 10\nlift now", "2: usage: lift"},
        BadCase{"LaterLineNamed", "frames 1\n# a comment\n\ntap #nothing", "4: no object '#nothing'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
