/*
 * Checks who receives a touch: the topmost usable button under it, or the gesture recognizers when
 * no button takes it. Touches are fed to Input and handled in World::Step; button listeners and
 * recognizers then append to one shared list, clicks, so a test can compare both who reacted and
 * in what order. The table cases change one scene before a tap, while the later tests step through
 * presses, drags and destruction by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/swipe_gesture.h"
#include "engine/input/tap_gesture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tf {
namespace {

// Two canvases on the default 1080 x 1920 screen, each with one 400 x 200 button centred on the
// screen (540, 960); a tap recognizer and a swipe recognizer watch what the buttons leave.
class PointerRoutingTest : public ::testing::Test {
 public:
  // The lower canvas is made first and also has the lower order, so by default both creation and
  // sorting put upper on top; a table case raises the lower one's order to tell the two apart.
  PointerRoutingTest() {
    lower = &MakeCanvas("Lower", 0);
    upper = &MakeCanvas("Upper", 5);
    lowerButton = &MakeButton(*lower, "lower");
    upperButton = &MakeButton(*upper, "upper");
    // Recognizers report several states through the same callback, so only Ended is recorded;
    // otherwise one tap could add more than one entry.
    tap.stateUpdated = [this](GestureRecognizer& g) {
      if (g.State() == GestureRecognizerState::Ended) clicks.push_back("tap");
    };
    swipe.endMode = SwipeEndMode::EndImmediately;
    // The threshold is set very low so that the drag test would record a swipe if its touch got
    // through to the gestures.
    swipe.minimumSpeedUnits = 1.f;
    swipe.AllowSimultaneousExecutionWithAllGestures();
    swipe.stateUpdated = [this](GestureRecognizer& g) {
      if (g.State() == GestureRecognizerState::Ended) clicks.push_back("swipe");
    };
    gestures.AddGesture(tap);
    gestures.AddGesture(swipe);
  }

  Canvas& MakeCanvas(const char* name, int order) {
    Canvas& c = world.CreateObject(name).AddComponent<Canvas>();
    c.sortingOrder = order;
    return c;
  }
  Button& MakeButton(Canvas& canvas, std::string name) {
    Object& o = world.CreateObject(name + "Button", &canvas.GetObject());
    RectTransform& rt = o.AddComponent<RectTransform>();
    // Anchors and pivot keep their defaults, which centre the button on the screen. Its 400 x 200
    // pixels then span x 340 to 740 and y 860 to 1060, the edges the table cases probe.
    rt.sizeDelta = {400, 200};
    Button& b = o.AddComponent<Button>();
    // The name is captured by value because the listener outlives this call and its parameter.
    b.onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  // Both phases are fed before the first step, so a press and lift within one frame must still
  // count as a tap. Tests read clicks after the second step.
  void Tap(Vec2 p) {
    input.FeedTouch(0, TouchPhase::Began, p);
    input.FeedTouch(0, TouchPhase::Ended, p);
    world.Step();
    world.Step();
  }

  // world must stay ahead of input and gestures, whose references are taken from its modules
  // during construction.
  World world;
  Input& input = world.GetModule<Input>();
  GestureSystem& gestures = world.GetModule<GestureSystem>();
  TapGestureRecognizer tap;
  SwipeGestureRecognizer swipe;
  Canvas* lower;
  Canvas* upper;
  Button* lowerButton;
  Button* upperButton;
  std::vector<std::string> clicks;
};

struct RouteCase {
  const char* name;
  // A plain function pointer, so the setup lambdas can capture nothing; they reach the scene
  // through the fixture passed in, which is why its members are public.
  void (*setup)(PointerRoutingTest&);
  Vec2 at;
  std::vector<std::string> expected;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the fixture by a second base, so the TEST_F tests below can share
// PointerRoutingTest without needing one.
class RoutingCases : public PointerRoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingCases, TapGoesToTheTopmostUsableButtonOrElseToTheGestures) {
  const RouteCase& c = GetParam();
  c.setup(*this);
  Tap(c.at);
  EXPECT_EQ(clicks, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingCases,
    ::testing::Values(
        RouteCase{"HigherSortOrderIsAskedFirst", [](PointerRoutingTest&) {}, {540, 960}, {"upper"}},
        RouteCase{"SortOrderNotCreationOrderDecides",
                  [](PointerRoutingTest& t) { t.lower->sortingOrder = 9; }, {540, 960}, {"lower"}},
        RouteCase{"OffTheButtonsReachesTheGestures", [](PointerRoutingTest&) {}, {100, 100}, {"tap"}},
        RouteCase{"NonInteractableFallsThroughToTheNextCanvas",
                  [](PointerRoutingTest& t) { t.upperButton->SetInteractable(false); }, {540, 960}, {"lower"}},
        RouteCase{"NoUsableButtonReachesTheGestures",
                  [](PointerRoutingTest& t) {
                    // Both must be off: with the lower button still usable the touch would stop
                    // there, as in the case before, and no tap would be recorded.
                    t.upperButton->SetInteractable(false);
                    t.lowerButton->SetInteractable(false);
                  },
                  {540, 960}, {"tap"}},
        RouteCase{"CanvasWithRaycasterOffTakesNothing",
                  [](PointerRoutingTest& t) { t.upper->SetRaycasterEnabled(false); }, {540, 960}, {"lower"}},
        RouteCase{"InactiveCanvasTakesNothing",
                  [](PointerRoutingTest& t) { t.upper->GetObject().SetActive(false); }, {540, 960}, {"lower"}},
        RouteCase{"DisabledButtonTakesNothing",
                  [](PointerRoutingTest& t) { t.upperButton->SetEnabled(false); }, {540, 960}, {"lower"}},
        RouteCase{"GroupNotInteractable",
                  [](PointerRoutingTest& t) { t.upper->GetObject().AddComponent<CanvasGroup>().interactable = false; },
                  {540, 960}, {"lower"}},
        RouteCase{"GroupNotBlockingRaycasts",
                  [](PointerRoutingTest& t) {
                    t.upper->GetObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
                  },
                  {540, 960}, {"lower"}},
        RouteCase{"GroupThatIgnoresParentsRestoresInteraction",
                  [](PointerRoutingTest& t) {
                    // The canvas's group alone would send the tap to the lower button, as in
                    // GroupNotInteractable. The button's own group cuts it off from that parent,
                    // so the button works again.
                    t.upper->GetObject().AddComponent<CanvasGroup>().interactable = false;
                    t.upperButton->GetObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
                  },
                  {540, 960}, {"upper"}},
        RouteCase{"EdgeOfTheButtonCounts", [](PointerRoutingTest&) {}, {340, 860}, {"upper"}},
        RouteCase{"JustOutsideTheButton", [](PointerRoutingTest&) {}, {339, 860}, {"tap"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, LaterSiblingLiesOverEarlierOnEqualCanvas) {
  // The new button has the same canvas, size and place as the upper one, so sibling order alone
  // decides.
  MakeButton(*upper, "cover");
  Tap({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"cover"}));
}

TEST_F(PointerRoutingTest, DraggedOffBeforeTheLiftClicksNothingAndNeverSwipes) {
  input.FeedTouch(0, TouchPhase::Began, {540, 960});
  world.Step();
  EXPECT_TRUE(upperButton->IsPressed());
  Vec2 p{540, 960};
  // Moves of 40 pixels each way take the finger to y 1040 after two steps, still inside, and to
  // 1080 after the third, past the top edge at 1060. It ends at (940, 1360).
  for (int i = 0; i < 10; ++i) {
    input.FeedTouch(0, TouchPhase::Moved, p += Vec2{40, 40});
    world.Step();
  }
  EXPECT_FALSE(upperButton->IsPressed()) << "the finger left it";
  input.FeedTouch(0, TouchPhase::Ended, p);
  world.Step();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, ButtonSwitchedOffDuringThePressIsNotClicked) {
  input.FeedTouch(0, TouchPhase::Began, {540, 960});
  world.Step();
  // Usability has to hold at the lift as well as at the press. The lower button lies under the
  // same point but must not inherit the touch.
  upperButton->SetInteractable(false);
  input.FeedTouch(0, TouchPhase::Ended, {540, 960});
  world.Step();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, RaycasterSwitchedOnLaterMakesTheCanvasLive) {
  upper->SetRaycasterEnabled(false);
  lower->SetRaycasterEnabled(false);
  Tap({540, 960});
  // The first tap found both canvases closed and went to the gestures; the lower canvas stays
  // closed, so the second can only be taken by the upper one.
  upper->SetRaycasterEnabled(true);
  Tap({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"tap", "upper"}));
}

TEST_F(PointerRoutingTest, MouseClicksButtonsAsATouch) {
  input.FeedMousePosition({540, 960});
  input.FeedMouseButton(true);
  input.FeedMouseButton(false);
  world.Step();
  world.Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"upper"}));
}

TEST_F(PointerRoutingTest, ButtonDestroyedWhilePressedIsSafe) {
  input.FeedTouch(0, TouchPhase::Began, {540, 960});
  world.Step();
  // The step after Destroy runs while the finger is still down, so the lift arrives with its
  // button gone. Neither the lower button beneath nor the tap recognizer may pick it up.
  world.Destroy(upperButton->GetObject());
  world.Step();
  input.FeedTouch(0, TouchPhase::Ended, {540, 960});
  world.Step();
  world.Step();
  EXPECT_TRUE(clicks.empty()) << "the touch stays the interface's to the end";
}

TEST_F(PointerRoutingTest, StateNotificationsOnlyOnRealChanges) {
  // Expected trace: the press gives Pressed, the held step nothing, the lift Normal, the first
  // switch off Disabled, its repeat nothing, and the switch on Normal.
  std::vector<ButtonState> states;
  upperButton->AddStateListener([&](Button& b) { states.push_back(b.State()); });
  upperButton->SetInteractable(true);  // already interactable: nothing
  input.FeedTouch(0, TouchPhase::Began, {540, 960});
  world.Step();
  world.Step();  // held: no change
  input.FeedTouch(0, TouchPhase::Ended, {540, 960});
  world.Step();
  upperButton->SetInteractable(false);
  upperButton->SetInteractable(false);
  upperButton->SetInteractable(true);
  EXPECT_EQ(states, (std::vector<ButtonState>{ButtonState::Pressed, ButtonState::Normal, ButtonState::Disabled,
                                              ButtonState::Normal}));
}

TEST_F(PointerRoutingTest, ButtonAtUsesTheScaledLayout) {
  // The centre moves to (1080, 1920), so the button spans x 880 to 1280 and y 1820 to 2020, and
  // the old centre (540, 960) now misses it.
  input.SetScreen(2160, 3840, 400.f);  // no scaler: units are pixels, the button stays 400 x 200
  EXPECT_EQ(world.GetModule<UiSystem>().ButtonAt({1080, 1920}), upperButton);
  EXPECT_EQ(world.GetModule<UiSystem>().ButtonAt({540, 960}), nullptr);
}

}  // namespace
}  // namespace tf
