// The menu's rating corner as a player meets it: the button opens the panel, a star rates, the
// panel thanks and closes, and from the next start on the panel shows the average and the
// thank-you line instead of the stars.
#include <gtest/gtest.h>

#include "engine/store/embedded_database.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/ratings/rating_outbox.h"
#include "tests/content/level_play.h"
#include "tests/support/db_wait.h"

namespace tf::test {
namespace {

class RatingPanelInTheMenu : public contenttest::ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    setenv("LC_ALL", "C", 1);
    auto db = EmbeddedDatabase::InMemory();
    embedded = db.get();
    Database::SetCurrent(std::move(db));
    RatingOutbox::Shared().ResetInFlight();
  }
  void TearDown() override {
    ShippedGame::TearDown();
    Database::SetCurrent(nullptr);
  }
  Object& Named(const char* name) {
    Object* o = nullptr;
    for (Object* candidate : world->Objects()) {
      if (candidate->Name() == name) o = candidate;
    }
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      embedded->Flush();
      RunFrames(1);
    }
  }
  EmbeddedDatabase* embedded = nullptr;
};

TEST_F(RatingPanelInTheMenu, RateOnceThenTheNextStartShowsTheAverageAndNoControls) {
  StartGame();
  Object& panel = Named("RatingPanel");
  EXPECT_FALSE(panel.ActiveSelf());
  Tap("#rateButton");
  EXPECT_TRUE(panel.ActiveInHierarchy());
  Settle();
  EXPECT_EQ(Named("Average").GetComponent<Text>()->text, "Average rating: no ratings yet");

  Tap("#ratingStar4");
  Settle();
  EXPECT_TRUE(Store::Current().GetBool("ratedUs"));
  EXPECT_FALSE(Named("Stars").ActiveSelf());
  EXPECT_TRUE(Named("ThankYou").ActiveInHierarchy());
  RunFrames(150);  // the panel closes by itself after two seconds
  EXPECT_FALSE(panel.ActiveSelf());
  auto read = Database::Current().GetValue("ratings");
  StepUntilDone(read, world.get());
  ASSERT_EQ(read->Result().ChildrenCount(), 1u);
  EXPECT_EQ(read->Result().Children()[0].Value()["score"], 4);

  StartGame();  // the next start, same store and database
  Tap("#rateButton");
  Settle();
  EXPECT_TRUE(Named("RatingPanel").ActiveSelf());
  EXPECT_FALSE(Named("Stars").ActiveSelf());
  EXPECT_EQ(Named("Question").GetComponent<Text>()->text, "You've already rated us. Thank you.");
  EXPECT_EQ(Named("Average").GetComponent<Text>()->text, "Average rating: 4 based on 1 ratings");
}

}  // namespace
}  // namespace tf::test
