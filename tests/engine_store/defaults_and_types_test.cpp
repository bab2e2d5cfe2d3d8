// Absent keys read defaults; a value read as the wrong type reads the default and is reported once.
#include <functional>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"
#include "store_fixture.h"

namespace tf::testing {
namespace {

// One store of each kind, so every rule is checked on both.
enum class Kind { Memory, File };

// Runs each test once per store kind through the common KeyValueStore interface, so the memory
// store cannot drift from the file store in its rules.
class StoreKindTest : public StoreFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  // The memory store is new and empty on each call, while the file store reopens the fixture's
  // file, so the tests here call this once and keep the result.
  std::unique_ptr<KeyValueStore> Make() {
    if (GetParam() == Kind::Memory) return std::make_unique<MemoryStore>();
    return OpenFile();
  }
};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Memory ? "Memory" : "File";
}

// Each getter is called without a default and then with one that differs from the type's own,
// which shows that the given value is what comes back.
TEST_P(StoreKindTest, AbsentKeysReadTheTypeDefaultOrTheGivenOne) {
  std::unique_ptr<KeyValueStore> store = Make();
  KeyValueStore& s = *store;
  EXPECT_FALSE(s.HasKey("absent"));
  EXPECT_FALSE(s.GetBool("absent"));
  EXPECT_TRUE(s.GetBool("absent", true));
  EXPECT_EQ(s.GetInt("absent"), 0);
  EXPECT_EQ(s.GetInt("absent", -5), -5);
  EXPECT_EQ(s.GetFloat("absent"), 0.f);
  EXPECT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(s.GetString("absent"), "");
  EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(s.GetVec3("absent"), Vec3(0.f));
  EXPECT_EQ(s.GetVec3("absent", Vec3(1.f, 2.f, 3.f)), Vec3(1.f, 2.f, 3.f));
  EXPECT_TRUE(s.GetIntBoolMap("absent").empty());
  EXPECT_EQ(s.GetIntBoolMap("absent", {{1, true}}), (IntBoolMap{{1, true}}));
  // Reading never creates the key.
  EXPECT_FALSE(s.HasKey("absent"));
  // A missing key is normal and not an error, so nothing may be logged.
  EXPECT_TRUE(_log->Lines().empty());
}

TEST_P(StoreKindTest, DeletedKeysReadAsAbsent) {
  std::unique_ptr<KeyValueStore> store = Make();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetInt("c", 3);
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  // The default 9 differs from both the deleted value 1 and the type's default 0, so the result
  // can only come from the argument.
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_EQ(store->GetInt("b"), 2);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  // A key removed by DeleteAll can be written again in the same store.
  store->SetInt("b", 4);
  EXPECT_EQ(store->GetInt("b"), 4);
}

// A setter and a reader for each type, so every stored type can be read as every other.
struct TypeUse {
  StoreType type;
  std::function<void(KeyValueStore&, const std::string&)> set;
  // True when the read gave the fallback. The fallback must differ from what set stores, or a
  // successful read would look like a failed one: Bool stores false and falls back to true, Int
  // stores 1 and falls back to 42.
  std::function<bool(KeyValueStore&, const std::string&)> readsFallback;
};

const std::vector<TypeUse>& Uses() {
  static const std::vector<TypeUse> uses = {
      {StoreType::Bool, [](KeyValueStore& s, const std::string& k) { s.SetBool(k, false); },
       [](KeyValueStore& s, const std::string& k) { return s.GetBool(k, true) == true; }},
      {StoreType::Int, [](KeyValueStore& s, const std::string& k) { s.SetInt(k, 1); },
       [](KeyValueStore& s, const std::string& k) { return s.GetInt(k, 42) == 42; }},
      {StoreType::Float, [](KeyValueStore& s, const std::string& k) { s.SetFloat(k, 1.f); },
       [](KeyValueStore& s, const std::string& k) { return s.GetFloat(k, 4.5f) == 4.5f; }},
      {StoreType::String, [](KeyValueStore& s, const std::string& k) { s.SetString(k, "1"); },
       [](KeyValueStore& s, const std::string& k) { return s.GetString(k, "fb") == "fb"; }},
      {StoreType::Vec3, [](KeyValueStore& s, const std::string& k) { s.SetVec3(k, Vec3(1.f)); },
       [](KeyValueStore& s, const std::string& k) { return s.GetVec3(k, Vec3(7.f)) == Vec3(7.f); }},
      {StoreType::IntBoolMap, [](KeyValueStore& s, const std::string& k) { s.SetIntBoolMap(k, {{1, true}}); },
       [](KeyValueStore& s, const std::string& k) { return s.GetIntBoolMap(k, {{5, false}}) == IntBoolMap{{5, false}}; }},
  };
  return uses;
}

// Counts log lines that name the key. The quotes are part of the search, so key a is not found in
// a line about "ab". Each comparison adds 0 or 1.
size_t LinesAbout(const CaptureSink& sink, const std::string& key) {
  size_t n = 0;
  for (const auto& line : sink.Lines()) n += line.text.find("\"" + key + "\"") != std::string::npos;
  return n;
}

// Six types read as each of the five others make 30 pairs. Each pair gets a key of its own,
// because reports are limited per key and a shared key would hide the later ones.
TEST_P(StoreKindTest, WrongTypeReadsTheDefaultAndIsReportedOncePerKey) {
  std::unique_ptr<KeyValueStore> store = Make();
  for (const TypeUse& stored : Uses()) {
    for (const TypeUse& read : Uses()) {
      if (stored.type == read.type) continue;
      const std::string key = std::string("k_") + StoreTypeName(stored.type) + "_as_" + StoreTypeName(read.type);
      stored.set(*store, key);
      EXPECT_TRUE(read.readsFallback(*store, key)) << key;
      // The second read must fall back again but add no line, which the count of 1 below confirms.
      EXPECT_TRUE(read.readsFallback(*store, key)) << key;
      EXPECT_TRUE(LoggedError(*_log, "\"" + key + "\"", StoreTypeName(stored.type), StoreTypeName(read.type))) << key;
      EXPECT_EQ(LinesAbout(*_log, key), 1u) << key;
      // The stored value itself is untouched by the failed read.
      EXPECT_FALSE(stored.readsFallback(*store, key)) << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreKindTest, ::testing::Values(Kind::Memory, Kind::File), KindName);

}  // namespace
}  // namespace tf::testing
