#pragma once
// One contract for every realtime database backend: each backend's suite instantiates it with
// a factory that gives a fresh, empty database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/store/realtime_database.h"
#include "tests/support/db_wait.h"

// The TEST_Ps are defined here: include this header in one file of each suite that instantiates it.

namespace tf::test {

struct DatabaseBackend {
  std::string name;
  // Null with a message printed when the backend cannot run here (the test skips).
  std::function<std::unique_ptr<RealtimeDatabase>()> make;
};

class DatabaseContract : public ::testing::TestWithParam<DatabaseBackend> {
 protected:
  void SetUp() override {
    db = GetParam().make();
    if (!db) GTEST_SKIP() << GetParam().name << " is not available here";
  }
  // Runs `task` to its end and returns it (failing the test when it did not end).
  DbTaskPtr Await(DbTaskPtr task) {
    StepUntilDone(task);
    EXPECT_TRUE(task->IsCompleted());
    return task;
  }
  DbJson Read(const std::string& path) {
    auto task = Await(db->GetValue(path));
    EXPECT_FALSE(task->IsFaulted()) << task->Error();
    return task->Result().Value();
  }
  std::unique_ptr<RealtimeDatabase> db;
};


TEST_P(DatabaseContract, DependencyCheckAnswersAvailable) {
  auto task = Await(db->CheckDependencies());
  EXPECT_EQ(task->Status(), DependencyStatus::Available);
}

TEST_P(DatabaseContract, SetThenReadBackValuesAndSubtrees) {
  EXPECT_FALSE(Await(db->SetValue("a/b", 5))->IsFaulted());
  EXPECT_FALSE(Await(db->SetValue("a/c", "text"))->IsFaulted());
  EXPECT_EQ(Read("a/b"), DbJson(5));
  EXPECT_EQ(Read("a"), (DbJson{{"b", 5}, {"c", "text"}}));
  EXPECT_TRUE(Read("missing").is_null());
  // A subtree replaces a value and a value replaces a subtree.
  Await(db->SetValue("a/b/deep", true));
  Await(db->SetValue("a/c", DbJson{{"x", 1.5}}));
  EXPECT_EQ(Read("a"), (DbJson{{"b", {{"deep", true}}}, {"c", {{"x", 1.5}}}}));
  Await(db->SetValue("a", 7));
  EXPECT_EQ(Read("a"), DbJson(7));
  Await(db->SetValue("a", nullptr));
  EXPECT_TRUE(Read("a").is_null());
}

TEST_P(DatabaseContract, MultiPathUpdateWritesEveryPathAndKeepsSiblings) {
  Await(db->SetValue("ratings/keep", DbJson{{"score", 1}}));
  DbUpdate update{{"ratings/k1", DbJson{{"score", 5}, {"uid", "Linux"}}}, {"overall_rating_Linux", "AQUAAAA="}};
  EXPECT_FALSE(Await(db->UpdateChildren(update))->IsFaulted());
  DbJson root = Read("");
  EXPECT_EQ(root["ratings"]["keep"]["score"], 1);
  EXPECT_EQ(root["ratings"]["k1"]["score"], 5);
  EXPECT_EQ(root["overall_rating_Linux"], "AQUAAAA=");
}

TEST_P(DatabaseContract, ChildrenComeInKeyOrderAndPushKeysSortByCreation) {
  DatabaseReference ratings = DatabaseReference::Root(*db).Child("ratings");
  std::vector<std::string> keys;
  for (int score : {3, 1, 2}) {
    DatabaseReference entry = ratings.Push();
    keys.push_back(entry.Key());
    Await(entry.SetValueAsync(DbJson{{"score", score}}));
  }
  auto task = Await(ratings.GetValueAsync());
  ASSERT_FALSE(task->IsFaulted()) << task->Error();
  std::vector<int> scores;
  std::vector<std::string> read;
  for (const DataSnapshot& child : task->Result().Children()) {
    read.push_back(child.Key());
    scores.push_back(child.Value()["score"].get<int>());
  }
  EXPECT_EQ(read, keys);
  EXPECT_EQ(scores, (std::vector<int>{3, 1, 2}));
}

TEST_P(DatabaseContract, BadPathsFailWithoutWriting) {
  EXPECT_TRUE(Await(db->SetValue("a.b", 1))->IsFaulted());
  EXPECT_TRUE(Await(db->UpdateChildren({{"x/[y]", 1}}))->IsFaulted());
  EXPECT_TRUE(Read("").is_null());
}

}  // namespace tf::test
