#pragma once
// One contract for every realtime database backend: each backend's suite instantiates it with
// a factory that gives a fresh, empty database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/store/realtime_database.h"
#include "tests/support/db_wait.h"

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

}  // namespace tf::test
