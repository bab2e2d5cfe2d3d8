// The speaking characters of the level by the fire, played from the menu: once the level is
// finished both speak their lines in order, in the column of the player figure's gender, stop
// with their tap-to-talk icons shown, and a tap on an icon replays that character's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "game/actors/player.h"
#include "game/actors/player_figure.h"
#include "game/dialog/dialog_sequence.h"
#include "tests/support/stored_progress.h"
#include "tests/content/level_play.h"

namespace tf::contenttest {
namespace {

class DialogLevel : public ShippedGame {
 protected:
  const int kLevel = IndexOfLevel("Level9");

  void OpenEveryLevel() {
    testsupport::StoreOpenUpTo(BuildFiles(), kLevel);
  }

  // Every change of the characters' lines while `seconds` of frames (1/60 s) are played.
  void Watch(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      RunFrames(1);
      Note("#elder/ElderDialog/Bubble/Line", elderSaid, elderLast);
      Note("#keeper/KeeperDialog/Bubble/Line", keeperSaid, keeperLast);
    }
  }
  void Note(const std::string& label, std::vector<std::string>& said, std::string& last) {
    const std::string now = TextOf(label);
    if (now != last) said.push_back(now);
    last = now;
  }

  std::vector<std::string> elderSaid, keeperSaid;
  std::string elderLast, keeperLast;
};

const std::vector<std::string> kElder = {
    "Ah, a traveller! Sit, lass, the fire is warm.",
    "The tiles fall behind us all\xE2\x80\xA6 we keep walking anyway.",
    "My mother used to say: \"Every fire is lit by someone who got lost.\"",
    "Rest now, young woman.\r\nThe road will wait.",
    "",
};
const std::vector<std::string> kKeeper = {
    "Welcome, sister of the road.",
    "You moved the stone? Good. It has been \"in the way\" for years.",
    "I keep this fire, he keeps the stories.\r\nStay for both.",
    "",
};

TEST_F(DialogLevel, BothCharactersSpeakTheirLinesInOrderOnceTheLevelIsFinished) {
  OpenEveryLevel();
  StartGame();
  Tap("#figureButton");  // the female figure, so the female lines
  EXPECT_EQ(TextOf("#figureLabel"), "Figure: female");
  EnterLevelFromMenu(kLevel);
  Watch(3.0);
  EXPECT_TRUE(elderSaid.empty()) << "nobody speaks before the level is finished";
  RunScript(ContentDir() + "/solutions/Level9.txt");
  ASSERT_TRUE(LevelFinished());
  Watch(25.0);
  EXPECT_EQ(elderSaid, kElder);
  EXPECT_EQ(keeperSaid, kKeeper);
  Object* icon = Find("#elder/ElderDialog/Bubble/TapToTalk");
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->GetAlpha(), 1.f);

  // A tap on the Elder's icon replays the Elder's lines; the Keeper stays quiet.
  elderSaid.clear();
  keeperSaid.clear();
  Tap("#elder/ElderDialog/Bubble/TapToTalk");
  Watch(25.0);
  EXPECT_EQ(elderSaid, kElder);
  EXPECT_TRUE(keeperSaid.empty());
}

TEST_F(DialogLevel, TheFigureChosenInTheMenuIsKeptAndDecidesTheLines) {
  OpenEveryLevel();
  StartGame();
  EXPECT_EQ(TextOf("#figureLabel"), "Figure: male");
  EXPECT_FALSE(Store::Current().HasKey(PlayerFigure::kFigureKey));
  Tap("#figureButton");
  Tap("#figureButton");
  EXPECT_EQ(Store::Current().GetInt(PlayerFigure::kFigureKey, -1), 0);
  Tap("#figureButton");
  EXPECT_EQ(Store::Current().GetInt(PlayerFigure::kFigureKey, -1), 1);
  EXPECT_EQ(Find("#menuFigure")->GetComponent<Animator>()->Avatar(), "WandererFemale");

  // A later run reads the choice: the player is the female figure, and so is its PlayerData.
  StartGame();
  EXPECT_EQ(TextOf("#figureLabel"), "Figure: female");
  Tap("#figureButton");  // back to the male figure
  EnterLevelFromMenu(kLevel);
  RunFrames(2);
  ASSERT_NE(Player::Instance(), nullptr);
  EXPECT_EQ(Player::Instance()->PlayerData->PlayerGender, PlayerGender::MALE);
  EXPECT_EQ(Player::Instance()->GetObject().GetComponent<Animator>()->Avatar(), "Wanderer");
  RunScript(ContentDir() + "/solutions/Level9.txt");
  Watch(5.0);
  ASSERT_FALSE(elderSaid.empty());
  EXPECT_EQ(elderSaid[0], "Ah, a traveller! Sit, lad, the fire is warm.");
  ASSERT_FALSE(keeperSaid.empty());
  EXPECT_EQ(keeperSaid[0], "Welcome, brother of the road.");
}

}  // namespace
}  // namespace tf::contenttest
