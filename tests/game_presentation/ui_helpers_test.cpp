// The small helpers content binds to: buttons, objects, a web address, particle endings, the
// statistics overlay and composite formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/core/content_path.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/draw_counters.h"
#include "engine/ui/text.h"
#include "game/flow/process_state.h"
#include "game/presentation/ui_helpers.h"

namespace tf {
namespace {

// A new button is already interactable, so the first call changes nothing and the listener stays
// silent. Only the switch to not interactable counts, and repeating it adds no second notice.
TEST(UiHelpers, MakeInteractableOnAUsableButtonSendsNoNotification) {
  World world;
  Object& o = world.CreateObject("Button");
  Button& b = o.AddComponent<Button>();
  ButtonMakeInteractable& helper = o.AddComponent<ButtonMakeInteractable>();
  int notices = 0;
  b.AddStateListener([&](Button&) { ++notices; });
  helper.MakeInteractable();
  EXPECT_EQ(notices, 0);
  helper.MakeNotInteractable();
  EXPECT_FALSE(b.interactable);
  EXPECT_EQ(notices, 1);
  helper.MakeNotInteractable();
  EXPECT_EQ(notices, 1);
}

// The image calls flip only the component's enabled flag and leave the object active, while
// Deactivate switches the object itself off.
TEST(UiHelpers, ObjectsAndImagesSwitch) {
  World world;
  Object& o = world.CreateObject("Thing");
  Image& image = o.AddComponent<Image>();
  EnableDisableObject& helper = o.AddComponent<EnableDisableObject>();
  helper.ImageDeactivate();
  EXPECT_FALSE(image.Enabled());
  EXPECT_TRUE(o.ActiveSelf());
  helper.ImageActivate();
  EXPECT_TRUE(image.Enabled());
  helper.Deactivate();
  EXPECT_FALSE(o.ActiveSelf());
}

TEST(UiHelpers, OnlyWebAddressesReachTheOpener) {
  ScopedLogCapture log;
  std::vector<std::string> opened;
  // The recorder takes the place of the real opener, so the test launches no browser; returning
  // true reports each address as opened.
  UrlOpener::Set([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  World world;
  OpenUrl& open = world.CreateObject("Link").AddComponent<OpenUrl>();
  // An address needs a lower-case http or https scheme with something after it, and no space or
  // line break. The last entry is refused for its capitals alone.
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "ftp://x.org",
                           "https://x.org/\n; rm -rf ~", "", "--help", "HTTPS://x.org"};
  for (const char* url : refused) {
    open.urlToOpen = url;
    open.OpenUrlMethod();
  }
  open.urlToOpen = "https://example.org/game?rate=5";
  open.OpenUrlMethod();
  open.urlToOpen = "http://example.org";
  open.OpenUrlMethod();
  // The recorder holds a reference to the local list, so it has to be removed before the test
  // returns.
  UrlOpener::Set(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/game?rate=5", "http://example.org"}));
  EXPECT_TRUE(log->Contains("Link: OpenUrl: not a web address, not opened: \"file:///etc/passwd\""));
}

// With stoppable off, Stop speeds up the emission instead of ending it. Two calls take the rate
// from 10 to 1000, which fits a tenfold rise per call, and the speed from 1 to 0.7, which fits
// halving the distance to 0.6 each time: 1, 0.8, 0.7.
TEST(UiHelpers, ParticlesStopTwiceWithoutStoppingAndNeverOnAStoppedSystem) {
  World world;
  Object& o = world.CreateObject("Sparks");
  ParticleSystem& system = o.AddComponent<ParticleSystem>();
  system.emissionRateMultiplier = 10.f;
  system.simulationSpeed = 1.f;
  ParticlesStop& stop = o.AddComponent<ParticlesStop>();
  stop.stoppable = false;
  world.Step();
  ASSERT_TRUE(system.IsPlaying());
  stop.Stop();
  stop.Stop();
  EXPECT_FLOAT_EQ(system.emissionRateMultiplier, 1000.f);
  EXPECT_FLOAT_EQ(system.simulationSpeed, 0.7f);  // three quarters of the way from 1 to 0.6
  EXPECT_TRUE(system.IsEmitting());

  world.SuspendAwake();  // fields first, as a scene file sets them
  Object& idle = world.CreateObject("Idle");
  ParticleSystem& still = idle.AddComponent<ParticleSystem>();
  still.playOnAwake = false;
  ParticlesStop& stopIdle = idle.AddComponent<ParticlesStop>();
  world.ResumeAwake();
  world.Step();
  // A known rate, set while the system is not playing, so that finding 10 again shows Stop left it
  // alone.
  still.emissionRateMultiplier = 10.f;
  stopIdle.Stop();
  EXPECT_FLOAT_EQ(still.emissionRateMultiplier, 10.f);
}

// The build kind is passed in as an argument, so both outcomes can be checked whichever build runs
// the test.
TEST(UiHelpers, TheOverlayShowsInDevelopmentBuildsOnly) {
  World world;
  Object& overlay = world.CreateObject("Stats");
  overlay.SetActive(false);
  UtilManager::TurnOnObjectInHierarchy(&overlay, false);
  EXPECT_FALSE(overlay.ActiveSelf());  // a release build leaves it as stored
  UtilManager::TurnOnObjectInHierarchy(&overlay, true);
  EXPECT_TRUE(overlay.ActiveSelf());
}

// The run-wide object's statistics overlay as a developer uses it: F3 (held for a few frames,
// as a key is) shows it, with the figures of the frames, and F3 again hides it.
TEST(UiHelpers, F3ShowsAndHidesTheRunWideStatisticsOverlay) {
  if (!UtilManager::IsDevBuild()) GTEST_SKIP() << "release builds never show the overlay";
  // The content root is process-wide, so the old one is kept and put back for the tests that
  // follow.
  const std::string previousRoot = ContentRoot();
  SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
  ResetProcessState();
  {
    // The inner scope destroys the world before the process state is reset and the content root
    // restored.
    World world;
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors));
    // The object's id "run" is what makes its child reachable as "run/Stats" below.
    ASSERT_TRUE(world.GetModule<SceneManager>().LoadTextNow(R"({"objects": [{"id": "run", "prefab": "Persistent"}]})",
                                                            "scenes/Run.json"));
    Object* overlay = world.GetModule<SceneIds>().Find("run/Stats");
    ASSERT_NE(overlay, nullptr);
    Input& input = world.GetModule<Input>();
    // Holding the key for three frames must toggle the overlay once, not three times. The frame
    // after the release lets the next press count as a new one.
    auto press = [&] {
      input.FeedKey(Key::F3, true);
      for (int i = 0; i < 3; ++i) world.Step();
      input.FeedKey(Key::F3, false);
      world.Step();
    };
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_FALSE(overlay->ActiveInHierarchy()) << "hidden until asked for";

    press();
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    // The counts are reported before the frames run, so that the overlay can pick them up when it
    // next refreshes its text.
    world.GetModule<DrawCounters>().Report({7, 1015});  // what a front end would have drawn
    for (int i = 0; i < 40; ++i) world.Step();
    const std::string& figures = overlay->GetComponentInChildren<Text>()->text;
    size_t objects = 0;
    // The list can contain null entries, which are left out of the expected count.
    for (const Object* o : world.Objects()) objects += o ? 1 : 0;
    EXPECT_NE(figures.find("16.7 ms  60 fps"), std::string::npos) << figures;
    EXPECT_NE(figures.find("7 draw calls, 1015 meshes"), std::string::npos) << figures;
    EXPECT_NE(figures.find(std::to_string(objects) + " objects"), std::string::npos) << figures;

    press();
    EXPECT_FALSE(overlay->ActiveInHierarchy());
    // The flag has to follow the overlay when it is hidden, or the two would disagree at the next
    // F3.
    EXPECT_FALSE(world.GetModule<SceneIds>().Find("run")->GetComponent<UtilManager>()->statsOn);
  }
  ResetProcessState();
  SetContentRoot(previousRoot);
}

// The arguments are "3" and "9". Doubled braces become single ones, so "{{0}} is {0}" gives "{0}
// is 3". An index without an argument, a lone brace or a name in braces is left in the text as
// written.
TEST(UiHelpers, CompositeFormatting) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"{0} of {1}", "3 of 9"}, {"{1}{0}", "93"}, {"{{0}} is {0}", "{0} is 3"},
      {"{2} stays", "{2} stays"}, {"open { and }", "open { and }"}, {"{x}", "{x}"},
  };
  for (const Case& c : cases) EXPECT_EQ(DebugHelper::Format(c.format, {"3", "9"}), c.expected) << c.format;
  ScopedLogCapture log;
  DebugHelper::DebugText("Level {0} done", {"4"});
  EXPECT_TRUE(log->Contains("Level 4 done"));
}

}  // namespace
}  // namespace tf
