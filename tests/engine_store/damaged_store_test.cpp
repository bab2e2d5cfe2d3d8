// A damaged or foreign file is moved aside and replaced; nothing is ever deleted.
#include <string>
#include <vector>

#include "store_fixture.h"

namespace tf::testing {
namespace {

// The bytes are a std::string and not a C string because some cases contain NULs. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct DamageCase {
  const char* name;
  std::string bytes;
};

// Gives a file that passes a look at its first bytes but fails as a database. The length 16 is
// explicit because the header ends in a NUL that belongs to it; without the length the string
// would stop at 15 bytes. The noise is computed, not random, so each run sees the same file: it
// starts 7, 138, 13 (2 * 131 + 7 = 269, and 269 & 0xff = 13).
std::string HeaderThenNoise() {
  std::string bytes("SQLite format 3\0", 16);
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xff);
  return bytes;
}

const std::vector<DamageCase>& DamageCases() {
  // The binary case begins with a NUL, so its length is given: 8 escaped bytes, 8 for " garbage"
  // and the literal's own terminator make 17.
  static const std::vector<DamageCase> cases = {
      {"Text", "this is not a database, it is a note\n"},
      {"Binary", std::string("\x00\xff\x13\x37\xde\xad\xbe\xef garbage", 17) + std::string(5000, '\x5a')},
      {"DatabaseHeaderThenNoise", HeaderThenNoise()},
  };
  return cases;
}

// StoreFixture already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedFileTest : public StoreFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideKeptAndReplacedByAWorkingStore) {
  const std::string& garbage = GetParam().bytes;
  WriteFile(Path(), garbage);
  const std::string aside = Path() + ".corrupt-1";
  {
    // The scope closes this store before the file is opened again below.
    std::unique_ptr<KeyValueStore> store = OpenFile();
    EXPECT_TRUE(LoggedError(*_log, Path(), aside)) << "no report naming the file and where it went";
    EXPECT_EQ(ReadFile(aside), garbage);
    // The replacement starts empty; nothing is salvaged from the garbage.
    EXPECT_FALSE(store->HasKey("COMPLETED_LEVELS"));
    store->SetIntBoolMap("COMPLETED_LEVELS", {{0, true}, {1, true}});
  }
  // A second opening must accept the replacement as a good store, and must leave the copy set
  // aside by the first one as it was.
  EXPECT_EQ(OpenFile()->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{0, true}, {1, true}}));
  EXPECT_EQ(ReadFile(aside), garbage);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

using DamagedStoreTest = StoreFixture;

// Each OpenFile() result is a temporary that is destroyed at the end of its statement, so the
// store is closed before the next WriteFile puts garbage in its place. The second opening finds
// .corrupt-1 taken and has to go on to .corrupt-2.
TEST_F(DamagedStoreTest, EarlierCopiesAreNeverOverwritten) {
  WriteFile(Path(), "first garbage");
  OpenFile();
  WriteFile(Path(), "second garbage");
  OpenFile();
  EXPECT_EQ(ReadFile(Path() + ".corrupt-1"), "first garbage");
  EXPECT_EQ(ReadFile(Path() + ".corrupt-2"), "second garbage");
}

// Someone else's database (TILEFALL_STORE pointed at the wrong file) is never written into.
class ForeignDatabaseTest : public StoreFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForeignDatabaseTest, IsMovedAsideUntouched) {
  ExecSql(Path(), GetParam());
  // Taken after the SQL has run, so it is the finished foreign file that the moved copy must equal
  // byte for byte.
  const std::string before = ReadFile(Path());
  OpenFile()->SetBool("ratedUs", true);
  // Compared with == inside EXPECT_TRUE so that a failure prints the short message and not two
  // whole binary files.
  EXPECT_TRUE(ReadFile(Path() + ".corrupt-1") == before) << "the moved file was changed";
  EXPECT_TRUE(OpenFile()->GetBool("ratedUs"));
}

// The first two layouts set no user_version, which SQLite then reports as 0. The third claims
// version 1 with a kv table of the wrong shape, so neither the version nor the table name alone is
// enough to accept a file.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ForeignDatabaseTest,
    ::testing::Values("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');",
                      "CREATE TABLE kv (name TEXT, data BLOB); INSERT INTO kv VALUES ('mine', x'01');",
                      "CREATE TABLE kv (name TEXT); PRAGMA user_version = 1;",
                      // Version 1 but not the store's layout: no kv table, other column types, an
                      // extra column every write would have to fill, an extra table or trigger.
                      "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine'); PRAGMA user_version = 1;",
                      "CREATE TABLE kv (key INTEGER PRIMARY KEY NOT NULL, type BLOB NOT NULL, value);"
                      " PRAGMA user_version = 1;",
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, owner TEXT NOT NULL);"
                      " PRAGMA user_version = 1;",
                      "CREATE TABLE kv (key TEXT NOT NULL, type TEXT NOT NULL, value); PRAGMA user_version = 1;",
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                      " CREATE TABLE notes (body TEXT); PRAGMA user_version = 1;",
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                      " CREATE TABLE log (k TEXT);"
                      " CREATE TRIGGER spy AFTER INSERT ON kv BEGIN INSERT INTO log VALUES (new.key); END;"
                      " PRAGMA user_version = 1;",
                      // An unknown version of some other program's file.
                      "CREATE TABLE notes (body TEXT); PRAGMA user_version = 7;",
                      "CREATE TABLE notes (body TEXT); PRAGMA user_version = -3;"));

// A high version counts as a newer game only together with the store's own table. Here there is no
// kv table, so the report gives the version found but must not say "newer"; the next test has the
// table and version 99, and there it must.
TEST_F(DamagedStoreTest, AnUnknownVersionWithoutTheStoreTableIsNotCalledANewerGame) {
  ExecSql(Path(), "CREATE TABLE notes (body TEXT); PRAGMA user_version = 7;");
  OpenFile();
  EXPECT_TRUE(LoggedError(*_log, Path(), "version 7"));
  EXPECT_FALSE(LoggedError(*_log, "newer"));
}

TEST_F(DamagedStoreTest, AFileFromANewerVersionIsLeftAloneAndTheRunGoesOnInMemory) {
  ExecSql(Path(), "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                  "INSERT INTO kv VALUES ('ratedUs', 'bool', 1); PRAGMA user_version = 99;");
  const std::string before = ReadFile(Path());
  std::unique_ptr<KeyValueStore> store = OpenStore(Path());
  // The store still answers reads and writes, but only for this run.
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(LoggedError(*_log, Path(), "newer"));
  store->SetInt("levelRestartCounter", 1);
  EXPECT_EQ(store->GetInt("levelRestartCounter"), 1);
  // Closed before the comparison, so that a write made only at closing would show up as well.
  store.reset();
  EXPECT_TRUE(ReadFile(Path()) == before) << "the newer file was changed";
  EXPECT_FALSE(fs::exists(Path() + ".corrupt-1"));
}

// One bad row costs its own key only; the rest of the progress still loads.
struct BadRowCase {
  const char* name;
  const char* type;
  // Pasted into the INSERT as it stands, so a text value brings its own SQL quotes: 'seven' is
  // text, while 5 is a number.
  const char* valueSql;
};

class BadRowTest : public StoreFixture, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(BadRowTest, ReadsAsAbsentIsReportedAndTheOtherKeysLoad) {
  // This opening also creates the kv table that the raw INSERT below needs.
  OpenFile()->SetInt("good", 5);
  ExecSql(Path(), std::string("INSERT INTO kv VALUES ('bad', '") + GetParam().type + "', " + GetParam().valueSql + ");");
  std::unique_ptr<KeyValueStore> store = OpenFile();
  EXPECT_FALSE(store->HasKey("bad"));
  EXPECT_EQ(store->GetInt("good"), 5);
  EXPECT_TRUE(LoggedError(*_log, Path(), "\"bad\""));
  // The key can be written again and then reads normally.
  store->SetInt("bad", 6);
  // The first store is still open here, so the new value is read through a second one and must
  // already be in the file.
  EXPECT_EQ(OpenFile()->GetInt("bad"), 6);
}

// The numbers sit just outside what fits. 2147483648 is one more than the largest int32, and the
// map key 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits. The two bytes of
// x'0102' are too few for three floats. In the last case the JSON is well formed, but 1 is a
// number and not a boolean.
INSTANTIATE_TEST_SUITE_P(Rows, BadRowTest,
                         ::testing::Values(BadRowCase{"UnknownType", "colour", "1"},
                                           BadRowCase{"IntAsText", "int32", "'seven'"},
                                           BadRowCase{"IntTooBig", "int32", "2147483648"},
                                           BadRowCase{"BoolTwo", "bool", "2"},
                                           BadRowCase{"FloatAsText", "float", "'abc'"},
                                           BadRowCase{"StringAsNumber", "string", "5"},
                                           BadRowCase{"Vec3Short", "vec3", "x'0102'"},
                                           BadRowCase{"MapNotJson", "int_bool_map", "'{0:true'"},
                                           BadRowCase{"MapArray", "int_bool_map", "'[1, 2]'"},
                                           BadRowCase{"MapKeyNotInt", "int_bool_map", "'{\"one\": true}'"},
                                           BadRowCase{"MapKeyTooBig", "int_bool_map", "'{\"4294967296\": true}'"},
                                           BadRowCase{"MapValueNotBool", "int_bool_map", "'{\"1\": 1}'"}),
                         [](const ::testing::TestParamInfo<BadRowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::testing
