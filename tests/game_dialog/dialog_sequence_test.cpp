// A speaking character in a tiny level: its lines by id and by the player's gender, their
// timing and fades, the stop after the last line with the tap-to-talk icon, and the replay on
// a tap; the start conditions the matcher attaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_animation.h"
#include "game/common/interfaces.h"
#include "game/dialog/dialog_npc_condition_matcher.h"
#include "tests/game_dialog/dialog_scene.h"

namespace tf {

// A start condition the tests switch by hand.
class SwitchCondition : public Component, public IDialogCondition {
  TF_COMPONENT(SwitchCondition)
 public:
  bool holds = false;
  bool DialogCondition() override { return holds; }
};
// Registering the field lets scene JSON set it; TwoConditions writes its true or false into the
// level this way.
TF_REGISTER_COMPONENT(SwitchCondition) { type.Field("holds", &SwitchCondition::holds); }

namespace dialogtest {
namespace {

constexpr int kFps = 60;

std::string Lines(std::initializer_list<const char*> rows) {
  std::string csv = kHeader;
  for (const char* r : rows) csv += std::string(r) + "\n";
  return csv;
}

// The second and third rows carry quoted values: a comma inside quotes stays part of the value,
// and a doubled quote stands for one quote, so id 2 reads: The fire, "warm". The last two columns
// are the male and the female text.
const std::string kThreeLines = Lines({"0,elder,Elder,a,Hello lad,Hello lass", "1,elder,Elder,b,\"Come, sit\",Sit down",
                                       "2,elder,Elder,c,\"The fire, \"\"warm\"\"\",The fire"});

// The text is cut at single spaces, so two spaces in a row leave an empty part between them that
// still counts and "a  b" gives 3. An empty text counts as 1, and tabs or line breaks do not cut
// at all.
TEST(DialogTiming, PartsBetweenSpacesAtFifteenASecond) {
  DialogScene scene(kThreeLines);
  const DialogSequence& s = scene.Sequence();
  struct Case {
    const char* text;
    float parts;
  };
  const Case cases[] = {{"", 1}, {"word", 1}, {"a  b", 3}, {"two words", 2}, {"tab\tand\r\nbreaks", 1}, {" ", 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.CalculateAdditionalDisplayTime(c.text), ((c.parts / 5.0f) / 180.0f) * 60.0f) << "'" << c.text << "'";
  }
}

TEST(DialogTiming, ALineOfThirtyWordsStaysFourSecondsThenFadesInHalfASecond) {
  std::string words = "w";
  for (int i = 1; i < 30; ++i) words += " w";
  DialogScene scene(Lines({("0,e,E,t," + words + ",x").c_str()}));
  scene.Frames(2);
  scene.FinishLevel();
  const auto shown = scene.Watch(3);
  ASSERT_EQ(DialogScene::Texts(shown), std::vector<std::string>{words});
  EXPECT_FLOAT_EQ(scene.Sequence().currentDisplayTime, 4.0f);
  Text& label = scene.Label();
  scene.Frames(kFps / 2 + 1);
  EXPECT_FLOAT_EQ(label.GetAlpha(), 1.f);  // faded in within half a second
  scene.Frames(static_cast<int>(3.4f * kFps));  // at 3.95 s
  EXPECT_FLOAT_EQ(label.GetAlpha(), 1.f);
  scene.Frames(static_cast<int>(0.3f * kFps));  // at 4.25 s
  EXPECT_GT(label.GetAlpha(), 0.f);
  EXPECT_LT(label.GetAlpha(), 1.f);
  // After the fade the next line is due: there is none, so the text clears.
  const int start = shown[0].frame;
  const auto after = scene.Watch(kFps);
  ASSERT_EQ(DialogScene::Texts(after), std::vector<std::string>{""});
  EXPECT_GE(after[0].frame - start, static_cast<int>(4.5f * kFps));
  EXPECT_LE(after[0].frame - start, static_cast<int>(4.5f * kFps) + 3);
}

TEST(DialogGender, TheColumnOfThePlayersGenderIsShown) {
  for (const char* gender : {"MALE", "FEMALE"}) {
    DialogSceneOptions o;
    o.gender = gender;
    DialogScene scene(kThreeLines, o);
    scene.FinishLevel();
    const auto shown = scene.Watch(3);
    ASSERT_EQ(shown.size(), 1u) << gender;
    EXPECT_EQ(shown[0].text, std::string(gender) == "FEMALE" ? "Hello lass" : "Hello lad");
  }
}

TEST(DialogSequenceScene, ShowsTheLinesInOrderStopsShowsTheIconAndReplaysOnATap) {
  DialogScene scene(kThreeLines);
  // Before the start nothing is shown, so the icon fades in from the first frames.
  scene.Frames(kFps);
  EXPECT_FLOAT_EQ(scene.Icon().GetAlpha(), 1.f);
  EXPECT_EQ(scene.Label().text, "");
  EXPECT_FALSE(scene.Get<BaseNpc>("npc").dialogActionFinished);

  scene.FinishLevel();
  const auto shown = scene.Watch(12 * kFps);
  EXPECT_EQ(DialogScene::Texts(shown),
            (std::vector<std::string>{"Hello lad", "Come, sit", "The fire, \"warm\"", ""}));
  EXPECT_TRUE(scene.Get<BaseNpc>("npc").dialogActionFinished);
  EXPECT_TRUE(scene.Get<TweenAnimation>("bubble").GetTween().IsActive() || scene.Get<Image>("bubble").GetAlpha() == 1.f);
  EXPECT_EQ(scene.Exceptions(), 1u);
  // Ids run from 0 to 2, so the sequence reaches its end by asking for id 3. The failed lookup is
  // how it stops: it is logged as one exception, the text clears, and the id goes back to 0 for
  // the replay.
  EXPECT_TRUE(scene.log->Contains("Exception at ElderDialog: no dialog line with id 3"));
  DialogSequence& s = scene.Sequence();
  EXPECT_TRUE(s._stoppedSequence);
  EXPECT_TRUE(s.startDialog);
  EXPECT_EQ(s.currentDialogId, 0);
  EXPECT_FLOAT_EQ(scene.Icon().GetAlpha(), 1.f);

  // Stopped it stays, until a tap on the icon replays the lines from 0.
  EXPECT_TRUE(scene.Watch(5 * kFps).empty());
  scene.TapIcon();
  const auto replay = scene.Watch(12 * kFps);
  EXPECT_EQ(DialogScene::Texts(replay),
            (std::vector<std::string>{"Hello lad", "Come, sit", "The fire, \"warm\"", ""}));
  EXPECT_EQ(scene.Exceptions(), 2u);
}

TEST(DialogSequenceScene, EachLineKeepsItsTimeWhenTheTapComesRightAfterTheStop) {
  DialogScene scene(kThreeLines);
  scene.FinishLevel();
  const auto first = scene.WatchUntilStopped(12 * kFps);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(first.back().text, "");
  scene.TapIcon();  // while the short routine of the empty line still runs
  // One frame runs first so that the tap has cleared _stoppedSequence before the wait for the next
  // stop begins; what changed in that frame is kept as the start of the replay.
  auto replay = scene.Watch(1);
  ASSERT_FALSE(scene.Sequence()._stoppedSequence);
  for (DialogScene::Shown& s : scene.WatchUntilStopped(12 * kFps)) replay.push_back(std::move(s));
  ASSERT_EQ(DialogScene::Texts(replay), DialogScene::Texts(first));
  for (size_t i = 0; i + 1 < replay.size(); ++i) {
    // Four texts give three gaps to compare. A leftover of the old run that moved the new one on
    // would shorten a gap by more than the one frame allowed.
    EXPECT_NEAR(replay[i + 1].frame - replay[i].frame, first[i + 1].frame - first[i].frame, 1) << replay[i].text;
  }
}

// A sequence begins with id 0. With no such row the first lookup already fails, rows 1 and 2 are
// not reached, and the label stays empty, so Watch sees no change of text. The id remains 0, and a
// replay ends the same way.
TEST(DialogSequenceScene, IdsStartingAtOneGiveOnlyTheStopPathEveryTime) {
  DialogScene scene(Lines({"1,e,E,t,One,One", "2,e,E,t,Two,Two"}));
  scene.FinishLevel();
  EXPECT_TRUE(scene.Watch(4 * kFps).empty());
  EXPECT_EQ(scene.Exceptions(), 1u);
  EXPECT_TRUE(scene.Sequence()._stoppedSequence);
  scene.TapIcon();
  EXPECT_TRUE(scene.Watch(4 * kFps).empty());
  EXPECT_EQ(scene.Exceptions(), 2u);
  EXPECT_EQ(scene.Sequence().currentDialogId, 0);
}

TEST(DialogSequenceScene, ATapBeforeTheSequenceStoppedOnlyRunsTheFades) {
  DialogScene scene(kThreeLines);
  scene.FinishLevel();
  const auto shown = scene.Watch(3);
  ASSERT_EQ(DialogScene::Texts(shown), std::vector<std::string>{"Hello lad"});
  scene.Sequence().TapToTalk();
  scene.Frames(kFps / 2 + 1);
  EXPECT_FLOAT_EQ(scene.Icon().GetAlpha(), 0.f);
  EXPECT_FALSE(scene.Sequence()._stoppedSequence);
  EXPECT_EQ(scene.Label().text, "Hello lad");
  EXPECT_EQ(scene.Sequence().currentDialogId, 1);
}

TEST(DialogSequenceScene, WithoutAPlayerTheSequenceTakesTheStopPath) {
  DialogScene scene(kThreeLines);
  scene.world.Destroy(*scene.world.Find("player"));
  scene.Frames(1);
  scene.FinishLevel();
  EXPECT_TRUE(scene.Watch(3 * kFps).empty());
  EXPECT_TRUE(scene.log->Contains("Exception at ElderDialog: there is no player"));
  EXPECT_TRUE(scene.Sequence()._stoppedSequence);
}

TEST(DialogSequenceScene, ABrokenFileShowsTheRowsBeforeTheBreak) {
  DialogScene scene(Lines({"0,e,E,t,First,First", "1,e,E", "2,e,E,t,Third,Third"}));
  scene.FinishLevel();
  EXPECT_EQ(DialogScene::Texts(scene.Watch(6 * kFps)), (std::vector<std::string>{"First", ""}));
  EXPECT_TRUE(scene.log->Contains(
      "Dialog file dialog/Npc.csv: line 3: 3 values, 6 expected; the lines from there on are not loaded"));
}

// ---- start conditions ----

struct ConditionsCase {
  const char* name;
  bool first, second;  // the two conditions attached to the one character, in order
  bool starts;
};

std::ostream& operator<<(std::ostream& os, const ConditionsCase& c) { return os << c.name; }

class TwoConditions : public ::testing::TestWithParam<ConditionsCase> {};

// Both entries name the same character. False then true starts the dialog and true then false does
// not, which rules out that the first one wins as well as any joining of the two by "and" or by
// "or".
TEST_P(TwoConditions, OnOneCharacterTheOneAttachedLastDecides) {
  const ConditionsCase& c = GetParam();
  DialogSceneOptions o;
  o.matchFireplace = false;
  o.extraObjects = std::string(R"({"id": "c1", "components": [{"type": "SwitchCondition", "holds": )") +
                   (c.first ? "true" : "false") + R"(}]},
      {"id": "c2", "components": [{"type": "SwitchCondition", "holds": )" + (c.second ? "true" : "false") + R"(}]},
      {"id": "matcher", "components": [{"type": "DialogNpcConditionMatcher", "npcIDialogConditionsDict": [
        {"npc": "#npc", "condition": "#c1"}, {"npc": "#npc", "condition": "#c2/SwitchCondition"}]}]})";
  DialogScene scene(kThreeLines, o);
  const auto shown = scene.Watch(kFps);
  // Looked at after one second, long before three lines could be through: the flag tells that the
  // dialog has begun, not that it is over.
  EXPECT_EQ(scene.Get<BaseNpc>("npc").dialogActionFinished, c.starts);
  EXPECT_EQ(!shown.empty(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Conditions, TwoConditions,
                         ::testing::Values(ConditionsCase{"FalseThenTrue", false, true, true},
                                           ConditionsCase{"TrueThenFalse", true, false, false},
                                           ConditionsCase{"BothTrue", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogStart, ACharacterWithoutAConditionNeverSpeaks) {
  DialogSceneOptions o;
  o.matchFireplace = false;
  DialogScene scene(kThreeLines, o);
  scene.FinishLevel();
  EXPECT_TRUE(scene.Watch(kFps).empty());
  EXPECT_FALSE(scene.Get<BaseNpc>("npc").dialogActionFinished);
}

// The entry has the key "when" in place of "condition". The object it refers to exists, so what is
// refused is the shape of the entry, and the message names the file, the object and the field.
TEST(DialogStart, AnEntryMustNameACharacterAndACondition) {
  ScopedLogCapture quiet;
  World world;
  ContentErrors errors;
  const std::string scene = R"({"objects": [{"id": "npc", "components": [{"type": "BaseNpc"}]},
      {"id": "matcher", "components": [{"type": "DialogNpcConditionMatcher",
        "npcIDialogConditionsDict": [{"npc": "#npc", "when": "#npc"}]}]}]})";
  EXPECT_FALSE(LoadSceneAdditive(world, scene, "scenes/S.json", DiskContentSource(), errors));
  EXPECT_EQ(errors.Lines(),
            std::vector<std::string>{"scenes/S.json: matcher: DialogNpcConditionMatcher.npcIDialogConditionsDict: "
                                     "expected { \"npc\": \"#id\", \"condition\": \"#id\" }"});
}

}  // namespace
}  // namespace dialogtest
}  // namespace tf
