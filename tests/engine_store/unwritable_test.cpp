// Places where no file can be kept give a working in-memory store; writes that fail later keep
// their values and reach the disk once it takes them again.
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace tf::testing {
namespace {

struct PlaceCase {
  const char* name;
  // The store path inside the scratch folder, after the case has laid out the folder.
  std::function<std::string(const std::string& dir)> prepare;
  // Set for a case that relies on permission bits, which root bypasses; the test then skips itself
  // instead of failing.
  bool needsNonRoot = false;
};

// Built on the first call, which the suite instantiation below makes; being static, the list
// outlives the reference returned.
const std::vector<PlaceCase>& Places() {
  static const std::vector<PlaceCase> cases = {
      {"FolderIsAFile",
       [](const std::string& dir) {
         WriteFile(dir + "/data", "a file where the folder should be");
         return dir + "/data/tilefall.db";
       }},
      {"FolderBelowAFile",
       [](const std::string& dir) {
         WriteFile(dir + "/data", "x");
         // Two folder levels are missing here and the first would have to be made under a plain
         // file, so creating parents fails at the top rather than at the last step.
         return dir + "/data/tilefall/deeper/tilefall.db";
       }},
      {"PathIsAFolder",
       [](const std::string& dir) {
         fs::create_directories(dir + "/tilefall.db");
         return dir + "/tilefall.db";
       }},
      {"ReadOnlyFolder",
       [](const std::string& dir) {
         fs::create_directories(dir + "/ro");
         // Replaces the permissions with read and enter but no write, so "sub" cannot be created
         // inside. The fixture's TearDown adds the owner rights back before it deletes the folder.
         fs::permissions(dir + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
         return dir + "/ro/sub/tilefall.db";
       },
       /*needsNonRoot=*/true},
  };
  return cases;
}

class UnwritablePlaceTest : public StoreFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(UnwritablePlaceTest, GivesAWorkingMemoryStoreAndNamesThePath) {
  if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  // Has to run before OpenStore, because it creates the obstacle as well as returning the path.
  const std::string path = GetParam().prepare(Dir());
  std::unique_ptr<KeyValueStore> store = OpenStore(path);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(LoggedError(*_log, path)) << "no error line names " << path;
  store->SetIntBoolMap("COMPLETED_LEVELS", {{0, true}, {1, true}});
  EXPECT_EQ(store->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{0, true}, {1, true}}));
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritablePlaceTest, ::testing::ValuesIn(Places()),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

using StoreOpeningTest = StoreFixture;

TEST_F(StoreOpeningTest, MissingFoldersAreCreated) {
  const std::string path = Dir() + "/share/tilefall/tilefall.db";
  std::unique_ptr<KeyValueStore> store = OpenStore(path);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Location(), path);
  store->SetBool("ratedUs", true);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_TRUE(_log->Lines().empty());
}

// A relative path is taken from the working folder, never as one of SQLite's special names.
TEST_F(StoreOpeningTest, RelativeAndSpecialLookingNamesAreFiles) {
  // The working folder belongs to the whole process, so it is remembered here and put back before
  // TearDown deletes the scratch folder.
  const fs::path before = fs::current_path();
  fs::current_path(Dir());
  for (const std::string name : {":memory:", "file:progress.db?mode=memory", "plain.db"}) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // it is looked for and opened a second time.
    OpenStore(name)->SetInt("n", 1);
    EXPECT_TRUE(fs::is_regular_file(Dir() + "/" + name)) << name;
    EXPECT_EQ(OpenStore(name)->GetInt("n"), 1) << name;
  }
  fs::current_path(before);
}

// Progress already saved still loads from a file that has become read-only.
TEST_F(StoreOpeningTest, AReadOnlyFileLoadsAndKeepsNewChangesInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  OpenFile()->SetInt("levelRestartCounter", 2);
  // The store that wrote the 2 was a temporary and is already closed, so only the next OpenStore
  // meets the read-only file.
  fs::permissions(Path(), fs::perms::owner_read);
  std::unique_ptr<KeyValueStore> store = OpenStore(Path());
  EXPECT_EQ(store->GetInt("levelRestartCounter"), 2);
  EXPECT_TRUE(LoggedError(*_log, Path(), "read"));
  store->SetInt("levelRestartCounter", 3);
  EXPECT_EQ(store->GetInt("levelRestartCounter"), 3);
  // The key is matched with its quotes, which ties this line to the failed write and not to the
  // earlier message about opening.
  EXPECT_TRUE(LoggedError(*_log, Path(), "\"levelRestartCounter\""));
}

TEST_F(StoreOpeningTest, NoLocationAtAllStillGivesAStore) {
  std::unique_ptr<KeyValueStore> store = OpenStore("");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(LoggedError(*_log, "no location"));
  store->SetBool("ratedUs", true);
  EXPECT_TRUE(store->GetBool("ratedUs"));
}

// SQLite cannot write without its journal; a folder in the journal's place makes every write
// fail the way a full disk or a read-only file does, for root too.
class FailingWriteTest : public StoreFixture {
 protected:
  // SQLite names its rollback journal after the database file plus "-journal", and it cannot open
  // a folder as that file.
  void BreakWrites() { fs::create_directory(Path() + "-journal"); }
  void MendWrites() { fs::remove(Path() + "-journal"); }
};

// The map and the deletion both happen while writes fail, so the disk still holds
// levelRestartCounter = 1 and no map. After mending, the single SetBool must carry the pending
// changes along with its own; the reopened file then shows all three.
TEST_F(FailingWriteTest, ValueStaysReadableIsReportedAndIsSavedWhenTheDiskRecovers) {
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    store->SetInt("levelRestartCounter", 1);
    BreakWrites();
    store->SetIntBoolMap("COMPLETED_LEVELS", {{0, true}, {1, true}, {2, true}});
    EXPECT_TRUE(LoggedError(*_log, Path(), "\"COMPLETED_LEVELS\""));
    EXPECT_EQ(store->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{0, true}, {1, true}, {2, true}}));
    store->DeleteKey("levelRestartCounter");
    EXPECT_FALSE(store->HasKey("levelRestartCounter"));
    MendWrites();
    store->SetBool("ratedUs", true);
  }
  std::unique_ptr<KeyValueStore> store = OpenFile();
  EXPECT_EQ(store->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{0, true}, {1, true}, {2, true}}));
  EXPECT_FALSE(store->HasKey("levelRestartCounter"));
  EXPECT_TRUE(store->GetBool("ratedUs"));
}

TEST_F(FailingWriteTest, UnsavedChangesAreWrittenWhenTheStoreCloses) {
  {
    // Opened as a SqliteStore rather than through OpenStore, because the test asks
    // HasUnsavedChanges.
    SqliteStore::OpenResult opened = SqliteStore::Open(Path());
    ASSERT_TRUE(opened.store) << opened.reason;
    SqliteStore& store = *opened.store;
    store.SetInt("kept", 1);
    BreakWrites();
    store.SetVec3("player:position", Vec3(1.f, 2.f, 3.f));
    EXPECT_TRUE(store.HasUnsavedChanges());
    // No write follows the mending, so closing the store at the end of this block is the only
    // chance left for the position to reach the disk.
    MendWrites();
  }
  EXPECT_EQ(OpenFile()->GetVec3("player:position"), Vec3(1.f, 2.f, 3.f));
}

// Checks that a failed clear is remembered, in order. If it were dropped, "old" = 1 would survive
// on disk; if it were replayed after the later writes, "new" = 2 would be lost.
TEST_F(FailingWriteTest, AClearThatFailedIsStillAClearOnceSaved) {
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    store->SetInt("old", 1);
    BreakWrites();
    store->DeleteAll();
    store->SetInt("new", 2);
    EXPECT_FALSE(store->HasKey("old"));
    MendWrites();
    store->SetInt("newer", 3);
  }
  std::unique_ptr<KeyValueStore> store = OpenFile();
  EXPECT_FALSE(store->HasKey("old"));
  EXPECT_EQ(store->GetInt("new"), 2);
  EXPECT_EQ(store->GetInt("newer"), 3);
}

}  // namespace
}  // namespace tf::testing
