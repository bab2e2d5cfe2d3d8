// Scripts played against a loaded scene: time, keys, calls, raising assets, scene loads, the
// open command table, and bad lines reported with the file and line before anything runs.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

class Scripts : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(world.GetModule<SceneManager>().LoadFileNow("scenes/Showcase.json"));
  }
  // Clears the last message first, so error belongs to this run alone. The name "test.script" is
  // what the messages put before the line number.
  bool Play(const std::string& text) {
    error.clear();
    return ScriptRunner(world).Run(text, "test.script", error);
  }
  Probe& ProbeOf(std::string_view ref) { return *world.GetModule<SceneIds>().Find(ref)->GetComponent<Probe>(); }
  // Counts from the creation of the world, not from the start of a script, so it adds up over
  // several calls of Play.
  int64_t Frame() const { return world.GetTime().frameCount; }

  World world;
  std::string error;
};

TEST_F(Scripts, PlayEveryBuiltInCommand) {
  // Objects are given in three ways here: by id with "#", by bare id as in "gm", and by name. A
  // name with a space needs quotes, and so does an argument with one.
  ASSERT_TRUE(Play(R"(# a comment line
frames 2

call #rock1 Probe.AddCount 3
call gm Probe.SetFlag true
call "Crate A" Probe.SetLabel "two words"
call #gm Probe.SetSpeed -0.5
call #gm Probe.SetTarget #rock2/Body
call #button Probe.Fire
raise Shared
key T down
key space down
key space up
wait 0.5
)")) << error;
  // The wait of 0.5 seconds plays 30 frames at 60 per second. The call, raise and key commands
  // play none, so the total is 2 + 30.
  EXPECT_EQ(Frame(), 2 + 30);
  // The override in the scene gives 5, and the script adds 3.
  EXPECT_EQ(ProbeOf("#rock1").count, 5 + 3);
  EXPECT_TRUE(ProbeOf("#rock1").flag);  // through the button's bound calls
  // The script had set "two words" on this same object, Crate A, before the button's call replaced
  // it.
  EXPECT_EQ(ProbeOf("#rock1").label, "pressed");
  EXPECT_FLOAT_EQ(ProbeOf("#gm").speed, 1.5f);  // the button's call came after the script's
  // The script set the target to rock2's Body; the button's call then moved it to rock2 itself.
  EXPECT_EQ(ProbeOf("#gm").target.Get(), world.GetModule<SceneIds>().Find("#rock2"));
  EXPECT_EQ(ProbeOf("#gm").data->raised, 1);
  // The asset's 3 points plus the 10 added by the button's event; raising it counts in raised and
  // leaves the points alone.
  EXPECT_EQ(ProbeOf("#gm").data->points, 13);
  // T was pressed and not released, so it is still held after the wait.
  EXPECT_TRUE(world.Keys().GetKey(Key::T));
  EXPECT_FALSE(world.Keys().GetKey(Key::Space));
}

TEST_F(Scripts, LoadPlaysFramesUntilTheSceneIsThere) {
  // cell_0_0 belongs to the new scene, so the second line can succeed only if load has played
  // frames until the swap is done.
  ASSERT_TRUE(Play("load 2\ncall #cell_0_0 Probe.Ping")) << error;
  EXPECT_EQ(world.GetModule<SceneManager>().ActiveSceneName(), "Board");
  EXPECT_EQ(Frame(), 1);
}

TEST_F(Scripts, LoadOutsideTheBuildIsReportedAndTheScriptGoesOn) {
  // An index outside the build goes to the log and is not a script error, so Play returns true.
  // The one frame counted below comes from the second line, as the refused load plays none.
  ASSERT_TRUE(Play("load 9\nframes 1")) << error;
  EXPECT_EQ(world.GetModule<SceneManager>().ActiveSceneName(), "Showcase");
  EXPECT_TRUE(log->Contains("Scene build index 9 is not in the build (3 scenes): loads nothing; the current scene stays"));
  EXPECT_EQ(Frame(), 1);
}

// `state` prints the document of that moment, in script order, so that a designer sees the
// world between two steps and not only at the end.
TEST_F(Scripts, StatePrintsTheWorldAtThatPointOfTheScript) {
  std::vector<Json> printed;
  ScriptRunner runner(world);
  // Collects each printed document parsed, which also fails the test if the text is not valid
  // JSON.
  runner.SetOutput([&](std::string_view text) { printed.push_back(Json::parse(text)); });
  ASSERT_TRUE(runner.Run("frames 2\nstate\ncall #rock1 Probe.AddCount 3\nframes 3\nstate", "test.script", error)) << error;
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0]["frame"], 2);
  EXPECT_EQ(printed[1]["frame"], 5);
  auto countOfRock = [](const Json& doc) {
    for (const auto& o : doc["objects"]) {
      if (o["id"] != "rock1") continue;
      for (const auto& c : o["components"]) {
        if (c["type"] == "Probe") return c["fields"]["count"];
      }
    }
    // A null value matches neither expected count, so a rock or probe left out of the state fails
    // the check.
    return Json();
  };
  // The first document holds the count before the call, 5, and the second the count after it, 5 +
  // 3.
  EXPECT_EQ(countOfRock(printed[0]), 5);
  EXPECT_EQ(countOfRock(printed[1]), 8);
  EXPECT_FALSE(Play("state now"));
  EXPECT_EQ(error, "test.script:1: usage: state");
}

// One script and the exact message it must give; name becomes part of the test's name, so it has
// to be unique and made of letters and digits.
struct BadLine {
  const char* name;
  const char* script;
  const char* error;
};

class BadScripts : public Scripts, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScripts, NameTheFileAndLine) {
  // Play must return false and the whole text must match, so a change of wording in a message
  // needs a change in the table too.
  EXPECT_FALSE(Play(GetParam().script));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScripts,
    ::testing::Values(
        BadLine{"UnknownCommandStopsBeforeAnythingRuns", "frames 5\nfrobnicate 1", "test.script:2: unknown command 'frobnicate'"},
        BadLine{"FramesNotANumber", "frames x", "test.script:1: 'x' is not a frame count from 0 to 10000000"},
        BadLine{"FramesMissing", "frames", "test.script:1: usage: frames N"},
        BadLine{"WaitNegative", "wait -1", "test.script:1: '-1' is not a number of seconds (0 or more, at most 10000000 frames)"},
        BadLine{"UnknownKey", "key Nope down", "test.script:1: unknown key 'Nope'"},
        BadLine{"KeySideways", "key T sideways", "test.script:1: 'sideways' is neither down nor up"},
        BadLine{"CallNoObject", "frames 1\ncall #ghost Probe.Ping", "test.script:2: no object '#ghost'"},
        BadLine{"CallUnknownType", "call #gm Ghost.Ping", "test.script:1: unknown component type 'Ghost'"},
        BadLine{"CallUnknownOperation", "call #gm Probe.Nope", "test.script:1: type Probe has no operation 'Nope'"},
        BadLine{"CallWithoutComponent", "call #icon Probe.Ping", "test.script:1: object '#icon' has no Probe component"},
        BadLine{"CallMissingArgument", "call #gm Probe.AddCount", "test.script:1: operation Probe.AddCount needs one argument"},
        BadLine{"CallWrongArgument", "call #gm Probe.AddCount x", "test.script:1: argument 'x' of Probe.AddCount must be an integer"},
        BadLine{"CallExtraArgument", "call #gm Probe.Ping 3", "test.script:1: operation Probe.Ping takes no argument"},
        BadLine{"CallNotTypeDotOperation", "call #gm Ping", "test.script:1: 'Ping' is not COMPONENT.OPERATION"},
        BadLine{"RaiseMissingAsset", "raise Nope", "test.script:1: no asset 'Nope': assets/Nope.json: Nope: -: cannot load asset: no such file"},
        BadLine{"RaiseUnraisable", "raise Other", "test.script:1: asset 'Other' is a OtherData, which cannot be raised"},
        BadLine{"LoadNotANumber", "load menu", "test.script:1: 'menu' is not a build index"},
        BadLine{"UnclosedQuote", "call \"Crate A Probe.Ping", "test.script:1: a quoted word is not closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scripts, ABadLineStopsTheRest) {
  EXPECT_FALSE(Play("frames 3\ncall #gm Probe.Nope\nframes 3"));
  // A wrong operation is found when its line is reached, so the first 3 frames have been played.
  // An unknown command differs: it is found before anything runs.
  EXPECT_EQ(Frame(), 3);
}

TEST_F(Scripts, CommandsRegisteredElsewhereRunWithFrames) {
  // The table belongs to no runner or world, so a command registered here is known to the runner
  // that Play creates afterwards.
  ScriptCommands::Register("nudge", [](ScriptContext& ctx, const ScriptArgs& args) {
    // Fail returns void, as the lambda does, so reporting and leaving fit in one statement. The
    // runner adds the file and line to the message.
    if (args.size() != 1) return ctx.Fail("usage: nudge OBJECT");
    Object* o = ctx.FindObject(args[0]);
    if (!o) return ctx.Fail("no object '" + args[0] + "'");
    o->GetTransform().SetPosition(o->GetTransform().Position() + Vec3{1, 0, 0});
    // Two frames for each nudge, so two nudges make the 4 frames expected below and move x by 1
    // twice, from 0 to 2.
    ctx.RunFrames(2);
  });
  ASSERT_TRUE(Play("nudge #gm\nnudge gm")) << error;
  EXPECT_EQ(Frame(), 4);
  EXPECT_FLOAT_EQ(world.GetModule<SceneIds>().Find("gm")->GetTransform().Position().x, 2.f);
  EXPECT_FALSE(Play("nudge #nobody"));
  EXPECT_EQ(error, "test.script:1: no object '#nobody'");
}

TEST_F(Scripts, AQuitRequestEndsTheScript) {
  ScriptCommands::Register("quit-now", [](ScriptContext& ctx, const ScriptArgs&) { ctx.GetWorld().RequestQuit(); });
  // Quitting is not an error: Play returns true, the last line is skipped and the frame count
  // stays at 1.
  ASSERT_TRUE(Play("frames 1\nquit-now\nframes 5")) << error;
  EXPECT_EQ(Frame(), 1);
}

TEST(ScriptWords, ParseAsTheirKind) {
  EXPECT_EQ(ScriptInt("-12"), -12);
  // The whole word has to be a number; the leading 12 is not accepted by itself.
  EXPECT_EQ(ScriptInt("12x"), std::nullopt);
  EXPECT_EQ(ScriptInt(""), std::nullopt);
  EXPECT_EQ(ScriptNumber("1.5"), 1.5);
  // 1e400 is beyond the range of a double, which ends near 1.8e308, so it is refused and not
  // turned into infinity.
  EXPECT_EQ(ScriptNumber("1e400"), std::nullopt);
  EXPECT_EQ(ScriptNumber("nan"), std::nullopt);
  EXPECT_EQ(ScriptNumber("0.5s"), std::nullopt);
  EXPECT_EQ(ScriptBool("true"), true);
  EXPECT_EQ(ScriptBool("yes"), std::nullopt);
}

}  // namespace
}  // namespace tf::test
