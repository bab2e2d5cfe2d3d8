/*
 * Runs the rating feature against an in-memory database: the average label, sending and saving a
 * score, the outbox that keeps a rating which could not be sent, and the controls that change once
 * the player has rated. The fixture installs a fresh store, database and log capture for each
 * test, since these are process-wide. Database results come back through the main thread's queue,
 * so tests step a world until they have arrived. A second database that refuses all work plays an
 * outage, and replacing the world while keeping the store plays a restart.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/core/world.h"
#include "engine/store/embedded_database.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/flow/process_state.h"
#include "game/ratings/avg_rating.h"
#include "game/ratings/firebase_ratings.h"
#include "game/ratings/rated_flags.h"
#include "game/ratings/rating_entry.h"
#include "game/ratings/rating_outbox.h"
#include "tests/support/db_wait.h"

namespace tf::test {
namespace {

// A database that is down: every call fails, the check says so.
class DownDatabase final : public RealtimeDatabase {
 public:
  // The task is already complete when it is returned. It carries the status as its result instead
  // of going through FailedDbTask, and the status name is what later shows up in the log.
  DbTaskPtr CheckDependencies() override {
    auto task = std::make_shared<DbTask>();
    DbTask::Complete(task, {}, {}, DependencyStatus::UnavailableOther);
    return task;
  }
  DbTaskPtr UpdateChildren(const DbUpdate&) override { return FailedDbTask("the database is down"); }
  DbTaskPtr SetValue(const std::string&, const DbJson&) override { return FailedDbTask("the database is down"); }
  DbTaskPtr GetValue(const std::string&) override { return FailedDbTask("the database is down"); }
  std::string Describe() const override { return "down"; }
};

class Ratings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Code that takes its locale from the environment then gets the same one on every machine.
    setenv("LC_ALL", "C", 1);
    ResetProcessState();
    Store::SetCurrent(std::make_unique<MemoryStore>());
    UseEmbedded();
    // The outbox is shared by the whole process, so marks left by an earlier test would otherwise
    // carry over into this one.
    RatingOutbox::Shared().ResetInFlight();
    Log::ClearSinks();
    log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    world = std::make_unique<World>();
  }
  void TearDown() override {
    // The world goes first, while the database and the store its components use still exist.
    world.reset();
    Log::ClearSinks();
    Log::AddSink(std::make_shared<ConsoleSink>());
    Database::SetCurrent(nullptr);
    Store::SetCurrent(nullptr);
  }
  void UseEmbedded() {
    auto db = EmbeddedDatabase::InMemory();
    // Ownership moves to Database on the next line; this plain pointer is kept only for Flush and
    // is valid until another database is installed.
    embedded = db.get();
    Database::SetCurrent(std::move(db));
  }
  void UseDown() {
    // Cleared before the replacement, so that Settle does not flush a database that is gone.
    embedded = nullptr;
    Database::SetCurrent(std::make_unique<DownDatabase>());
  }
  // Steps frames until the database's work so far has come back to the main thread.
  void Settle(int frames = 3) {
    // Each round lets the database finish its work and then steps a frame to deliver the results.
    // Only frames that end with an empty queue count down, so with 3 it returns after the third
    // such frame. After 200 rounds it gives up without an error, leaving the test's own
    // expectations to fail.
    for (int i = 0; i < 200; ++i) {
      if (embedded) embedded->Flush();
      world->Step();
      if (MainThreadQueue::Pending() == 0 && --frames <= 0) return;
    }
  }
  DbJson Read(const std::string& path) {
    // An empty path reads the whole tree.
    auto task = Database::Current().GetValue(path);
    StepUntilDone(task, world.get());
    return task->Result().Value();
  }
  FirebaseRatings& MakeRatings() {
    auto& ratings = world->CreateObject("RatingButtons").AddComponent<FirebaseRatings>();
    // Waits for the dependency check, so callers get a component whose connection is already open,
    // or known to have failed.
    Settle();
    return ratings;
  }
  Text& MakeAverageLabel(const std::string& text) {
    Object& o = world->CreateObject("AverageLabel");
    Text& label = o.AddComponent<Text>();
    // The text is set before AvgRating is added because it serves as the prefix the average is
    // appended to.
    label.text = text;
    o.AddComponent<AvgRating>();
    return label;
  }

  std::shared_ptr<CaptureSink> log;
  std::unique_ptr<World> world;
  EmbeddedDatabase* embedded = nullptr;
};

// A null ratings value means nothing is written, so the path does not exist at all; label is the
// full text expected.
struct AverageCase {
  const char* name;
  DbJson ratings;
  const char* label;
};

class AverageLabel : public Ratings, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageLabel, ShowsTheAverageOfEveryStoredScore) {
  if (!GetParam().ratings.is_null()) StepUntilDone(Database::Current().SetValue("ratings", GetParam().ratings));
  Text& label = MakeAverageLabel("Average: ");
  Settle();
  EXPECT_EQ(label.text, GetParam().label);
}

// A score that is not a usable whole number counts as zero but still adds to the number of
// ratings: 4.5 and 5 give 5 / 2 = 2.5. The text "3" is read as 3, while "three" and the oversized
// number give 0, so 3 / 3 = 1. Seven ones and a two give 9 / 8 = 1.125, and 13 / 3 is cut to three
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Scores, AverageLabel,
    ::testing::Values(
        AverageCase{"FiveFourFour", {{"a", {{"score", 5}}}, {"b", {{"score", 4}}}, {"c", {{"score", 4}}}},
                    "Average: 4.333 based on 3 ratings"},
        AverageCase{"NotAWholeNumberCountsZero", {{"a", {{"score", 4.5}}}, {"b", {{"score", 5}}}},
                    "Average: 2.5 based on 2 ratings"},
        AverageCase{"TextScoresAndJunk", {{"a", {{"score", "3"}}}, {"b", {{"score", "three"}}}, {"c", {{"score", 99999999999}}}},
                    "Average: 1 based on 3 ratings"},
        AverageCase{"HalvesRoundAwayFromZero", {{"a", {{"score", 1}}}, {"b", {{"score", 1}}}, {"c", {{"score", 1}}},
                    {"d", {{"score", 1}}}, {"e", {{"score", 1}}}, {"f", {{"score", 1}}}, {"g", {{"score", 1}}},
                    {"h", {{"score", 2}}}},
                    "Average: 1.125 based on 8 ratings"},
        AverageCase{"NoRatingsDoesNotDivideByZero", nullptr, "Average: no ratings yet"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing score is treated more strictly than an unusable one: a single such child withholds the
// whole average, and the log names its path.
TEST_F(Ratings, AChildWithoutScoreKeepsTheLabelAndLogs) {
  StepUntilDone(Database::Current().SetValue("ratings", DbJson{{"a", {{"score", 5}}}, {"b", {{"uid", "Linux"}}}}));
  Text& label = MakeAverageLabel("Average: ");
  Settle();
  EXPECT_EQ(label.text, "Average: ");
  EXPECT_TRUE(log->Contains("AvgRating: the rating ratings/b has no \"score\"; the average is not shown"));
}

TEST_F(Ratings, AFailedReadShowsCantLoadAndTheCheckFails) {
  UseDown();
  Text& label = MakeAverageLabel("Average: ");
  Settle();
  EXPECT_EQ(label.text, "Can't load ratings");
  EXPECT_TRUE(log->Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
  EXPECT_FALSE(log->Contains("Firebase ok"));
}

// AddRating creates a record under a new key on each call, while SaveRating overwrites one value
// per platform. After scores 5 and 3 there are two records, but the platform value holds only the
// 3.
TEST_F(Ratings, RatingTwiceMakesTwoRecordsAndOnePlatformValue) {
  FirebaseRatings& ratings = MakeRatings();
  EXPECT_TRUE(log->Contains("Firebase ok"));
  ratings.AddRating(5);
  ratings.SaveRating(5);
  Settle();
  ratings.AddRating(3);
  ratings.SaveRating(3);
  Settle();
  DbJson root = Read("");
  ASSERT_EQ(root["ratings"].size(), 2u) << root.dump();
  std::vector<int> scores;
  for (const auto& record : root["ratings"]) {
    scores.push_back(record["score"]);
    EXPECT_EQ(record["uid"], SystemInfo::PlatformName());
    EXPECT_EQ(record["resolution"], "1080/1920");
    EXPECT_NE(record["timestamp"].get<std::string>().find(" - "), std::string::npos);
  }
  EXPECT_EQ(scores, (std::vector<int>{5, 3}));  // push keys keep the order of rating
  EXPECT_EQ(root["overall_rating_" + SystemInfo::PlatformName()], FirebaseSaveWriter::Encode(3));
  EXPECT_EQ(log->Count("Saving..."), 2u);
  EXPECT_EQ(log->Count("Save Successful"), 2u);
  EXPECT_TRUE(Store::Current().GetBool("ratedUs"));
  EXPECT_EQ(RatingOutbox::Shared().Count(), 0u);
}

TEST_F(Ratings, TheRecordAndItsEncodings) {
  EXPECT_EQ(FirebaseSaveWriter::Encode(5), "AQUAAAA=");
  EXPECT_EQ(FirebaseSaveWriter::Encode(-1), "Af////8=");
  DbJson record = RatingEntry("Android", 4, "1/2/25 - 10:00", "1080/1920").ToDictionary();
  EXPECT_EQ(record, (DbJson{{"uid", "Android"}, {"score", 4}, {"timestamp", "1/2/25 - 10:00"}, {"resolution", "1080/1920"}}));
  // The comparison above would also accept 4.0, since JSON numbers compare by value, so the
  // integer type is checked separately.
  EXPECT_TRUE(record["score"].is_number_integer());
}

// The two calls fail separately: SaveRating logs the failed save, while the rating from AddRating
// is kept in the outbox.
TEST_F(Ratings, ASaveTheDatabaseRefusesSaysSoAndRatedUsIsSetAnyway) {
  UseDown();
  FirebaseRatings& ratings = MakeRatings();
  ratings.AddRating(4);
  ratings.SaveRating(4);
  Settle();
  EXPECT_TRUE(log->Contains("Saving..."));
  EXPECT_TRUE(log->Contains("Save Failed"));
  EXPECT_TRUE(log->Contains("the database is down"));
  EXPECT_FALSE(log->Contains("Save Successful"));
  EXPECT_TRUE(log->Contains("A rating could not be sent (the database is down); it is kept and sent again later"));
  EXPECT_TRUE(Store::Current().GetBool("ratedUs"));
}

TEST_F(Ratings, SaveRatingBeforeTheConnectionOpensNamesTheObject) {
  FirebaseRatings& ratings = world->CreateObject("Stars").AddComponent<FirebaseRatings>();
  // No frame has run since the component was added, so the dependency check has not come back yet.
  // MakeRatings would have waited for it.
  ratings.SaveRating(2);
  ASSERT_FALSE(log->Lines().empty());
  EXPECT_EQ(log->Lines().back().level, LogLevel::Error);
  // Only the start of the message is compared, because the stack trace after it varies.
  EXPECT_EQ(log->Lines().back().text.rfind("There was a problem with Firebase at Stars\n Stacktrace: ", 0), 0u);
}

TEST_F(Ratings, AFailedRatingWaitsInTheOutboxAndIsSentOnceAfterARestart) {
  UseDown();
  MakeRatings().AddRating(5);
  Settle();
  EXPECT_EQ(RatingOutbox::Shared().Count(), 1u);
  // A new run with the database reachable again: the same store, a fresh process.
  world.reset();
  // The waiting rating lives in the store and survives, but the in-flight marks belong to the
  // process. Without this reset the entry could still count as being sent, and the new run would
  // pass it over.
  RatingOutbox::Shared().ResetInFlight();
  UseEmbedded();
  world = std::make_unique<World>();
  MakeRatings();
  Settle();
  EXPECT_EQ(RatingOutbox::Shared().Count(), 0u);
  DbJson ratings = Read("ratings");
  ASSERT_EQ(ratings.size(), 1u);
  EXPECT_EQ(ratings.begin().value()["score"], 5);
  // Sent again by a later start (as if the confirmation had been lost): still one record.
  std::string key = ratings.begin().key();
  // The record's key is part of its path, so sending it again overwrites the same record instead
  // of adding another.
  RatingOutbox::Shared().Send(key, DbUpdate{{"ratings/" + key, ratings.begin().value()}});
  Settle();
  EXPECT_EQ(Read("ratings").size(), 1u);
}

TEST_F(Ratings, RatedUsHidesTheControlsAndChangesTheLabelAtTheNextStart) {
  Object& controls = world->CreateObject("RatingControls");
  controls.AddComponent<CheckIfRatedUs>();
  Object& labelObject = world->CreateObject("RateLabel");
  Text& label = labelObject.AddComponent<Text>();
  label.text = "Rate us";
  labelObject.AddComponent<ChangeTextIfRated>();
  world->Step();
  EXPECT_TRUE(controls.ActiveSelf());
  EXPECT_EQ(label.text, "Rate us");

  Store::Current().SetBool("ratedUs", true);
  // The flag is read when the components start, so a new world is needed to see its effect; the
  // store is the same one.
  world = std::make_unique<World>();
  Object& again = world->CreateObject("RatingControls");
  again.AddComponent<CheckIfRatedUs>();
  Object& labelAgain = world->CreateObject("RateLabel");
  Text& thanks = labelAgain.AddComponent<Text>();
  labelAgain.AddComponent<ChangeTextIfRated>();
  world->Step();
  EXPECT_FALSE(again.ActiveSelf());
  EXPECT_EQ(thanks.text, "You've already rated us. Thank you.");
}

TEST_F(Ratings, TheThankYouTextFadesIn) {
  FirebaseRatings& ratings = MakeRatings();
  Object& thanks = world->CreateObject("ThankYou");
  Text& text = thanks.AddComponent<Text>();
  // Starts fully transparent and inactive, so the call has to both activate the object and raise
  // its alpha to 1 over the following frames.
  text.color.a = 0.f;
  thanks.SetActive(false);
  ratings.DisableRatingsEnableThankYou(&thanks);
  EXPECT_TRUE(thanks.ActiveSelf());
  for (int i = 0; i < 40; ++i) world->Step();
  EXPECT_FLOAT_EQ(text.color.a, 1.f);
}

}  // namespace
}  // namespace tf::test
