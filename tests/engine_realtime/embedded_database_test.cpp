/*
 * Runs the shared database contract on the embedded backend, in memory, and then checks what that
 * contract leaves out: when tasks complete, that data outlives a reopening, how a bad file is
 * refused, and where the database file goes. A task finishes in two stages, first on the worker
 * and then when the main thread drains its queue. The tests therefore either call Flush and Drain
 * by hand to see the gap, or use StepUntilDone to get past both.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/main_thread_queue.h"
#include "engine/store/embedded_database.h"
#include "tests/support/database_contract.h"

namespace tf::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Embedded, DatabaseContract,
                         ::testing::Values(DatabaseBackend{"embedded", []() -> std::unique_ptr<RealtimeDatabase> {
                           return EmbeddedDatabase::InMemory();
                         }}),
                         [](const auto& info) { return info.param.name; });

std::filesystem::path TempFile(const char* name) {
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("tf_realtime_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path;
}

TEST(EmbeddedDatabase, CompletesOnlyWhenTheFrameDrains) {
  auto db = EmbeddedDatabase::InMemory();
  auto task = db->SetValue("a", 1);
  db->Flush();  // the worker has finished; the main thread has not seen it yet
  EXPECT_FALSE(task->IsCompleted());
  bool continued = false;
  // Registered while the task is still pending, so it is the drain that must run it.
  task->ContinueWith([&](const DbTask&) { continued = true; });
  MainThreadQueue::Drain();
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(continued);
}

TEST(EmbeddedDatabase, KeepsTheTreeAcrossReopening) {
  auto path = TempFile("keep.db").string();
  std::string reason;
  {
    auto db = EmbeddedDatabase::Open(path, reason);
    ASSERT_TRUE(db) << reason;
    // The write has to be complete before the scope ends and the first database closes, since the
    // second one reads only what reached the file.
    StepUntilDone(db->UpdateChildren({{"ratings/k", DbJson{{"score", 4}}}}));
  }
  auto db = EmbeddedDatabase::Open(path, reason);
  ASSERT_TRUE(db) << reason;
  auto task = db->GetValue("ratings");
  StepUntilDone(task);
  EXPECT_EQ(task->Result().Value(), (DbJson{{"k", {{"score", 4}}}}));
}

TEST(EmbeddedDatabase, AFileThatIsNotADatabaseIsRefusedWithAReason) {
  auto path = TempFile("garbage.db");
  { std::FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("this is not sqlite at all, not at all....", f); std::fclose(f); }
  std::string reason;
  EXPECT_FALSE(EmbeddedDatabase::Open(path.string(), reason));
  EXPECT_FALSE(reason.empty());
}

TEST(EmbeddedDatabase, LivesBesideTheStoreInItsOwnFile) {
  EXPECT_EQ(EmbeddedDatabase::PathBesideStore("/data/tilefall/tilefall.db"), "/data/tilefall/realtime.db");
}

}  // namespace
}  // namespace tf::test
