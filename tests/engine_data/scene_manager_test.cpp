// Scene loads through the scene manager: asynchronous completion, replacement, survivors, and
// the order of Awake/OnEnable, the scene-loaded notification, Start and Update.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

// Asks for a load from inside its Update, on a chosen frame, as game code does.
class LoadRequester : public Component {
 public:
  // The frame is compared for equality, so the request is made in a single frame; an atFrame that
  // has already passed makes none.
  void Update() override {
    if (GetWorld().GetTime().frameCount != atFrame) return;
    auto& scenes = GetWorld().GetModule<SceneManager>();
    if (now) {
      scenes.LoadNow(index);
    } else {
      scenes.LoadSceneAsync(index);
    }
  }
  int64_t atFrame = 0;
  int index = 0;
  bool now = false;
};

class Scenes : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Index 0 is Menu, so a test can tell by the id "menu" whether the starting scene is still
    // there.
    ASSERT_TRUE(scenes.LoadNow(0));
  }
  Object* ById(std::string_view id) { return world.GetModule<SceneIds>().Find(id); }
  Object& Keeper() {
    Object& keeper = world.CreateObject("Keeper");
    // The flag is set on the parent alone. Pocket gets none, so its survival shows that children
    // follow their parent.
    keeper.SetSurvivesSceneLoad(true);
    world.CreateObject("Pocket", &keeper);
    return keeper;
  }

  World world;
  SceneManager& scenes = world.GetModule<SceneManager>();
};

TEST_F(Scenes, BuildListAndActiveScene) {
  EXPECT_EQ(scenes.SceneCount(), 3);
  EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Board.json"));
  EXPECT_EQ(scenes.ActiveSceneName(), "Board");
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 2);  // found in the build by its path
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Order.json"));
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), -1);  // not in the build
}

TEST_F(Scenes, AsyncLoadCompletesALaterFrameAndReplacesTheScene) {
  world.Step();
  ASSERT_TRUE(scenes.LoadSceneAsync(2));
  EXPECT_TRUE(scenes.IsLoading());
  // A request leaves the current scene whole; the swap happens within the next step.
  EXPECT_NE(ById("menu"), nullptr);
  world.Step();
  EXPECT_FALSE(scenes.IsLoading());
  EXPECT_EQ(ById("menu"), nullptr);
  EXPECT_NE(ById("board"), nullptr);
  EXPECT_EQ(scenes.ActiveSceneName(), "Board");
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 2);
}

TEST_F(Scenes, ALoadMadeNowSupersedesAnEarlierRequest) {
  world.Step();
  ASSERT_TRUE(scenes.LoadSceneAsync(1));
  ASSERT_TRUE(scenes.LoadNow(2));
  // Two steps give the request for scene 1 time to complete if it were still pending after
  // LoadNow.
  world.Step();
  world.Step();
  EXPECT_FALSE(scenes.IsLoading());
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 2);
  EXPECT_NE(ById("board"), nullptr);
}

TEST_F(Scenes, ARequestFromUpdateCompletesNoEarlierThanTheNextFrame) {
  for (const bool now : {false, true}) {
    // Back to Menu for each pass, because the first pass ends in Board.
    ASSERT_TRUE(scenes.LoadNow(0));
    auto& requester = world.CreateObject("Requester").AddComponent<LoadRequester>();
    // The step raises the frame count before Update runs, so the next step is the one that
    // matches: from frame 0, the request is made in frame 1.
    requester.atFrame = world.GetTime().frameCount + 1;
    requester.index = 2;
    requester.now = now;  // LoadNow inside a frame must not pull objects from under it
    world.Step();
    // Inside a frame LoadNow acts like the asynchronous call: the load is pending and Menu stays
    // until the second step.
    EXPECT_TRUE(scenes.IsLoading()) << now;
    EXPECT_NE(ById("menu"), nullptr) << now;
    world.Step();
    EXPECT_EQ(ById("menu"), nullptr) << now;
    EXPECT_NE(ById("board"), nullptr) << now;
  }
}

TEST_F(Scenes, SurvivorsStayWithTheirChildren) {
  Object& keeper = Keeper();
  // Taken before the load, because a handle turns false once its object is destroyed, while a
  // plain pointer could not tell.
  const Handle<Object> pocket(keeper.FindChild("Pocket"));
  ASSERT_TRUE(scenes.LoadNow(1));
  EXPECT_TRUE(Handle<Object>(&keeper));
  EXPECT_TRUE(pocket);
  EXPECT_EQ(ById("menu"), nullptr);
  EXPECT_NE(ById("rock1"), nullptr);
}

TEST_F(Scenes, NotificationComesAfterAwakeAndBeforeStart) {
  Object& keeper = Keeper();
  auto& owner = keeper.AddComponent<Probe>();
  // The owner sits on the keeper, so it lives through the load. A subscription ends with its
  // owner, and one owned by an object of Menu would be gone before the notification.
  scenes.SubscribeSceneLoaded(owner, [](const std::string& name, int index) {
    Trace().push_back("loaded " + name + " " + std::to_string(index));
  });
  // Lets the objects already present get their Start now, so that those lines are cleared and do
  // not mix with the ones expected below.
  world.Step();
  Trace().clear();
  ASSERT_TRUE(scenes.LoadSceneAsync(std::string("scenes/Order.json")));
  world.Step();
  world.Step();
  // Menu is torn down before Fresh wakes, and Order carries -1 because it is not in the build. Two
  // steps give one Update line: the first completes the load, the second runs Start and Update.
  const std::vector<std::string> expected = {"OnDisable Menu", "OnDestroy Menu", "Awake Fresh", "OnEnable Fresh",
                                             "loaded Order -1", "Start Fresh", "Update Fresh"};
  EXPECT_EQ(Trace(), expected);
}

TEST_F(Scenes, AnIndexOutsideTheBuildLoadsNothing) {
  // With 3 scenes the valid indices are 0 to 2, so 3 is the first one past the end.
  for (const int index : {3, -1, 1000}) {
    log->Clear();
    EXPECT_FALSE(scenes.LoadSceneAsync(index));
    EXPECT_FALSE(scenes.LoadNow(index));
    // The steps would bring out a load that had been queued in spite of the false result.
    world.Step();
    world.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_NE(ById("menu"), nullptr);
    EXPECT_TRUE(log->Contains("Scene build index " + std::to_string(index) +
                              " is not in the build (3 scenes): loads nothing; the current scene stays"));
  }
}

TEST_F(Scenes, ASceneWithErrorsLoadsNothingLater) {
  MemoryContent broken;
  broken.Add("build.json", R"({"scenes": ["scenes/Menu.json", "scenes/Broken.json"]})");
  broken.Add("scenes/Broken.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
  scenes.SetContentSource(&broken);
  // Replaces the build list, so index 1 now means the scene whose component type is unknown.
  scenes.SetBuildList({"scenes/Menu.json", "scenes/Broken.json"});
  ASSERT_TRUE(scenes.LoadSceneAsync(1));  // known to the build; the file is read when the load completes
  world.Step();
  world.Step();
  EXPECT_FALSE(scenes.IsLoading());
  EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
  EXPECT_NE(ById("menu"), nullptr);
  // A message names the file, then the object's id, then the place within the object.
  EXPECT_EQ(scenes.LastErrors().Lines(), std::vector<std::string>{"scenes/Broken.json: x: components[0]: unknown component type 'Nope'"});
  EXPECT_TRUE(log->Contains("Scene 'scenes/Broken.json' has errors: loads nothing; the current scene stays"));
}

TEST_F(Scenes, ALaterRequestReplacesAPendingOne) {
  scenes.LoadSceneAsync(1);
  // Takes the place of the pending request for scene 1; the second step below shows that the first
  // one does not follow later.
  scenes.LoadSceneAsync(2);
  world.Step();
  EXPECT_EQ(scenes.ActiveSceneName(), "Board");
  world.Step();
  EXPECT_EQ(scenes.ActiveSceneName(), "Board");
}

TEST_F(Scenes, SubscriptionsEndWithTheirTokenOrOwner) {
  std::vector<std::string> heard;
  auto token = scenes.SubscribeSceneLoaded([&](const std::string&, int) { heard.push_back("token"); });
  Object& ownerObject = world.CreateObject("Owner");
  // Without this the load would destroy the owner, and its subscription with it, before the
  // notification.
  ownerObject.SetSurvivesSceneLoad(true);
  auto& owner = ownerObject.AddComponent<Probe>();
  scenes.SubscribeSceneLoaded(owner, [&](const std::string&, int) { heard.push_back("owner"); });
  ASSERT_TRUE(scenes.LoadNow(2));
  // Listeners are called in the order in which they subscribed.
  EXPECT_EQ(heard, (std::vector<std::string>{"token", "owner"}));

  heard.clear();
  token.Unsubscribe();
  // Destroys the component and not its object, which is enough to end the subscription once the
  // step has run.
  world.Destroy(owner);
  world.Step();
  ASSERT_TRUE(scenes.LoadNow(0));
  EXPECT_TRUE(heard.empty());
}

TEST_F(Scenes, ChangesToSubscriptionsDuringTheNotificationTakeEffectSafely) {
  std::vector<std::string> heard;
  // Declared ahead of the first listener, which captures both by reference and changes them while
  // a notification is under way.
  SceneLoadedSubscription second, third;
  auto first = scenes.SubscribeSceneLoaded([&](const std::string&, int) {
    heard.push_back("first");
    second.Unsubscribe();  // before its turn: it does not hear this load
    // Added during the first load, this listener is not called until the next one. The check on
    // Active keeps the second load from subscribing it again.
    if (!third.Active()) third = scenes.SubscribeSceneLoaded([&](const std::string&, int) { heard.push_back("third"); });
  });
  second = scenes.SubscribeSceneLoaded([&](const std::string&, int) { heard.push_back("second"); });
  ASSERT_TRUE(scenes.LoadNow(2));
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  heard.clear();
  ASSERT_TRUE(scenes.LoadNow(0));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
}

TEST(SceneLoadedSubscription, MayOutliveItsWorld) {
  SceneLoadedSubscription token;
  {
    World world;
    token = world.GetModule<SceneManager>().SubscribeSceneLoaded([](const std::string&, int) {});
    EXPECT_TRUE(token.Active());
  }
  // The end of the world makes the token inactive, and Unsubscribe must then be harmless with no
  // manager left to call.
  EXPECT_FALSE(token.Active());
  token.Unsubscribe();
}

}  // namespace
}  // namespace tf::test
