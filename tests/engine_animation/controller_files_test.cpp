// Controllers from content/animators/: applied before the first frame from the Animator's
// fields, cached per path and shared, and refused with a clear message when bad.
#include "engine/data/type_registry.h"
#include "tests/engine_animation/animator_fixture.h"

namespace tf::test {
namespace {

const char* kHero = R"({"parameters": [{"name": "Kneel", "type": "trigger"}],
  "layers": [{"states": [{"name": "Idle", "loop": true}, {"name": "Kneel", "length": 0.5}],
              "transitions": [{"from": "Idle", "to": "Kneel", "conditions": [{"parameter": "Kneel"}]},
                              {"from": "Kneel", "to": "Idle", "exitTime": 1}]}]})";

class ControllerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cache outlives a single test, so it is emptied on both sides; otherwise a controller
    // loaded under the same path elsewhere could stand in for the files written here.
    ClearAnimatorControllerCache();
    content.Write("animators/hero.json", kHero);
    content.Write("animators/npc/tutorial.json", R"({"layers": [{"states": [{"name": "Sit"}]}]})");
    content.Write("animators/broken.json", R"({"parameters": []})");
    content.Write("animators/folder.json/inside.json", "{}");  // a folder with a controller's name
  }
  void TearDown() override { ClearAnimatorControllerCache(); }

  TempContent content{"animators"};
  ScopedLogCapture log;
  World world;
};

// A scene is built whole before anything wakes; by then the fields hold the content values.
TEST_F(ControllerFiles, FieldsApplyBeforeTheFirstFrame) {
  world.SuspendAwake();
  Animator& a = world.CreateObject("hero").AddComponent<Animator>();
  a.controller = "hero";
  a.avatar = "HeroAvatar";
  world.ResumeAwake();
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_EQ(a.Avatar(), "HeroAvatar");
  a.SetTrigger("Kneel");
  // The trigger was set before the first step and survives until it, so this one frame already
  // takes the transition.
  world.Step(0.125f);
  EXPECT_TRUE(a.IsName("Kneel"));
}

// Here waking is not suspended, so the field is written too late for creation to use it. The
// controller stays null until the first step picks the field up. The path may carry a subfolder
// and the .json ending.
TEST_F(ControllerFiles, FieldWrittenAfterCreationAppliesAtStart) {
  Animator& a = world.CreateObject("hero").AddComponent<Animator>();
  a.controller = "npc/tutorial.json";
  EXPECT_EQ(a.Controller(), nullptr);
  world.Step(0.125f);
  EXPECT_EQ(a.GetCurrentStateName(), "Sit");
}

TEST_F(ControllerFiles, OnePathLoadsOnceAndIsShared) {
  Animator& a = world.CreateObject("a").AddComponent<Animator>();
  Animator& b = world.CreateObject("b").AddComponent<Animator>();
  ASSERT_TRUE(a.SetController("hero"));
  ASSERT_TRUE(b.SetController("hero.json"));
  // With or without .json the name leads to the same cache entry, so both animators hold the same
  // controller object and not two equal ones.
  EXPECT_EQ(a.Controller(), b.Controller());
  content.Write("animators/hero.json", R"({"layers": [{"states": [{"name": "Changed"}]}]})");
  b.SetController("hero");
  EXPECT_EQ(b.GetCurrentStateName(), "Idle");  // still the cached copy
  // Clearing the cache affects later loads only. Animator b has to be set again to see the
  // rewritten file.
  ClearAnimatorControllerCache();
  b.SetController("hero");
  EXPECT_EQ(b.GetCurrentStateName(), "Changed");
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");  // a keeps what it had
}

TEST_F(ControllerFiles, ChangingControllerStartsItFresh) {
  Animator& a = world.CreateObject("hero").AddComponent<Animator>();
  a.SetController("hero");
  a.SetTrigger("Kneel");
  world.Step(0.125f);
  ASSERT_TRUE(a.IsName("Kneel"));
  a.SetController("npc/tutorial");
  EXPECT_EQ(a.GetCurrentStateName(), "Sit");
  // SetController also writes the public field, so it names the controller in use even when the
  // field was not what set it.
  EXPECT_EQ(a.controller, "npc/tutorial");
  // Going back to a controller used before resumes nothing: the state is Idle again, not Kneel,
  // and the trigger is unset.
  a.SetController("hero");
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_FALSE(a.GetBool("Kneel"));
}

// The name given to SetController and the complete log line expected for it.
struct FileFault {
  const char* controller;
  const char* line;
};

class ControllerFileFaults : public ControllerFiles, public ::testing::WithParamInterface<FileFault> {};

// A bad or missing file leaves the animator as it was, with one line naming the file.
TEST_P(ControllerFileFaults, AreLoggedAndKeepTheCurrentController) {
  Animator& a = world.CreateObject("hero").AddComponent<Animator>();
  // A good controller goes in first, so that the refused call has something to leave untouched.
  ASSERT_TRUE(a.SetController("hero"));
  log->Clear();
  EXPECT_FALSE(a.SetController(GetParam().controller));
  EXPECT_EQ(log->Texts(), std::vector<std::string>{GetParam().line});
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_EQ(a.controller, "hero");
}

// A line gives the object, the path with .json added, the controller name, the field and the
// reason, with a dash where no field is at fault. The last two names climb out of animators/
// through their ".." parts and get the path message, not "no such file".
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerFileFaults,
    ::testing::Values(FileFault{"broken", "hero: Animator: animators/broken.json:1: broken: layers: missing"},
                      FileFault{"ghost", "hero: Animator: animators/ghost.json: ghost: -: no such file"},
                      FileFault{"folder", "hero: Animator: animators/folder.json: folder: -: not a regular file"},
                      FileFault{"../secrets",
                                "hero: Animator: animators/../secrets.json: ../secrets: -: not a controller path inside animators/"},
                      FileFault{"npc/../../../etc/passwd",
                                "hero: Animator: animators/npc/../../../etc/passwd.json: npc/../../../etc/passwd: -: not a "
                                "controller path inside animators/"}));

TEST_F(ControllerFiles, BadFileInSceneLeavesNoController) {
  world.SuspendAwake();
  Animator& a = world.CreateObject("npc").AddComponent<Animator>();
  a.controller = "broken";
  world.ResumeAwake();
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"npc: Animator: animators/broken.json:1: broken: layers: missing"});
  EXPECT_EQ(a.Controller(), nullptr);
  log->Clear();
  a.SetBool("Walking", true);  // an animator without a controller ignores its callers
  // The failed load is not tried again at the first step: the log was cleared above and stays
  // empty.
  world.Step(0.125f);
  EXPECT_TRUE(log->Lines().empty());
  EXPECT_EQ(a.GetCurrentStateName(), "");
}

// Content reaches the animator through its registered fields and operations.
TEST_F(ControllerFiles, RegisteredForContent) {
  const TypeInfo* type = TypeRegistry::Instance().Find("Animator");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"controller", "avatar", "speed"}) {
    EXPECT_NE(TypeRegistry::FindField(type, field), nullptr) << field;
  }
  Object& o = world.CreateObject("hero");
  Animator& a = o.AddComponent<Animator>();
  // Messages pass their argument as a string, so these calls go by name. No frame runs in between:
  // the trigger stays set until ResetTrigger clears it, and Play changes the state at once.
  o.SendMessage("SetController", std::string("hero"));
  o.SendMessage("SetTrigger", std::string("Kneel"));
  EXPECT_TRUE(a.GetBool("Kneel"));
  o.SendMessage("ResetTrigger", std::string("Kneel"));
  EXPECT_FALSE(a.GetBool("Kneel"));
  o.SendMessage("Play", std::string("Kneel"));
  EXPECT_TRUE(a.IsName("Kneel"));
}

// Every controller that ships with the game loads.
TEST(ShippedControllers, AllLoad) {
  // The content root is shared by the whole process, so the old one is kept and put back for the
  // tests that follow.
  const std::string previous = ContentRoot();
  SetContentRoot(TILEFALL_SOURCE_DIR "/content");
  ClearAnimatorControllerCache();
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentRoot() + "/animators")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // The name is relative to animators/ and keeps its subfolder and ending, a form the loader
    // accepts.
    const std::string name = std::filesystem::relative(entry.path(), ContentRoot() + "/animators").string();
    const AnimatorControllerResult r = LoadAnimatorControllerFile(name);
    EXPECT_TRUE(r) << r.ErrorText();
    ++checked;
  }
  // Without this count an empty folder would pass, since the loop would check nothing.
  EXPECT_GT(checked, 0) << "no controllers under content/animators";
  ClearAnimatorControllerCache();
  SetContentRoot(previous);
}

}  // namespace
}  // namespace tf::test
