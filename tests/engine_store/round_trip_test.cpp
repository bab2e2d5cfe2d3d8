// Every value type survives closing and reopening the file, under awkward keys and values.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"
#include "store_fixture.h"

namespace tf::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The alternative held by value decides which setter and getter the tests use.
struct ValueCase {
  const char* name;
  std::string key;
  StoreValue value;
};

// A large map with keys 0 to 999, where multiples of 3 are true, so both values occur throughout.
IntBoolMap ManyLevels() {
  IntBoolMap map;
  for (int32_t i = 0; i < 1000; ++i) map[i] = i % 3 == 0;
  return map;
}

// The keys must stay distinct, because one test below writes all the cases into a single store.
// Strings with a NUL inside give their length, as in "nul\0inside" with 3 + 1 + 6 = 10, or they
// would end at the NUL. Texts such as "123" and "1.5e3" must come back as text although they look
// like numbers, and 1e-40f is below the smallest normal float, so it is lost if denormals are
// flushed to zero.
const std::vector<ValueCase>& Cases() {
  static const std::vector<ValueCase> cases = {
      {"BoolTrue", "ratedUs", StoreValue{true}},
      {"BoolFalse", "flag", StoreValue{false}},
      {"IntZero", "zero", StoreValue{int32_t{0}}},
      {"IntNegative", "levelRestartCounter", StoreValue{int32_t{-1}}},
      {"IntMin", "min", StoreValue{std::numeric_limits<int32_t>::min()}},
      {"IntMax", "max", StoreValue{std::numeric_limits<int32_t>::max()}},
      {"FloatFraction", "volume", StoreValue{0.1f}},
      {"FloatNegativeZero", "negzero", StoreValue{-0.0f}},
      {"FloatDenormal", "tiny", StoreValue{1e-40f}},
      {"FloatMax", "huge", StoreValue{std::numeric_limits<float>::max()}},
      {"FloatInfinity", "inf", StoreValue{kInf}},
      {"FloatMinusInfinity", "-inf", StoreValue{-kInf}},
      {"FloatNaN", "nan", StoreValue{kNaN}},
      {"StringEmpty", "empty", StoreValue{std::string()}},
      {"StringDigits", "digits", StoreValue{std::string("123")}},
      {"StringReal", "real", StoreValue{std::string("1.5e3")}},
      {"StringQuotes", "quotes", StoreValue{std::string("'); DROP TABLE kv; --")}},
      {"StringUnicode", "unicode", StoreValue{std::string("snow \xE2\x98\x83 and \xE6\x97\xA5\xE6\x9C\xAC")}},
      {"StringWithNul", "nul", StoreValue{std::string("nul\0inside", 10)}},
      {"StringLong", "long", StoreValue{std::string(100000, 'x')}},
      {"Vec3Position", "player:position", StoreValue{Vec3{1.5f, -2.f, 3e-8f}}},
      {"Vec3Zero", "origin", StoreValue{Vec3{0.f}}},
      {"Vec3NonFinite", "odd", StoreValue{Vec3{kNaN, kInf, -0.0f}}},
      {"MapEmpty", "nomap", StoreValue{IntBoolMap{}}},
      {"MapProgress", "COMPLETED_LEVELS", StoreValue{IntBoolMap{{0, true}, {1, true}, {2, false}}}},
      {"MapExtremes", "extremes",
       StoreValue{IntBoolMap{{std::numeric_limits<int32_t>::min(), true}, {-1, false}, {std::numeric_limits<int32_t>::max(), true}}}},
      {"MapMany", "many", StoreValue{ManyLevels()}},
      {"KeyEmpty", "", StoreValue{int32_t{7}}},
      {"KeyQuotes", "a'b\"c;-- DROP", StoreValue{int32_t{8}}},
      {"KeyUnicode", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", StoreValue{int32_t{9}}},
      {"KeyWithNul", std::string("nul\0key", 7), StoreValue{int32_t{10}}},
  };
  return cases;
}

// Goes through the typed setters, so that each one is tested, and picks it by the alternative the
// value holds. A new store type needs a case here and in GetTyped.
void SetTyped(KeyValueStore& store, const std::string& key, const StoreValue& value) {
  switch (TypeOf(value)) {
    case StoreType::Bool: store.SetBool(key, std::get<bool>(value)); break;
    case StoreType::Int: store.SetInt(key, std::get<int32_t>(value)); break;
    case StoreType::Float: store.SetFloat(key, std::get<float>(value)); break;
    case StoreType::String: store.SetString(key, std::get<std::string>(value)); break;
    case StoreType::Vec3: store.SetVec3(key, std::get<Vec3>(value)); break;
    case StoreType::IntBoolMap: store.SetIntBoolMap(key, std::get<IntBoolMap>(value)); break;
  }
}

// Passes no default, so a missing key would read as the type's zero value. For cases such as
// IntZero, StringEmpty or MapEmpty that equals the expected value, which is why the tests for
// single values check HasKey as well.
StoreValue GetTyped(KeyValueStore& store, const std::string& key, StoreType type) {
  switch (type) {
    case StoreType::Bool: return store.GetBool(key);
    case StoreType::Int: return store.GetInt(key);
    case StoreType::Float: return store.GetFloat(key);
    case StoreType::String: return store.GetString(key);
    case StoreType::Vec3: return store.GetVec3(key);
    case StoreType::IntBoolMap: return store.GetIntBoolMap(key);
  }
  return {};
}

// Bit-exact for floats (so -0 stays -0), except that any NaN matches any NaN.
bool SameFloat(float a, float b) {
  // If only one of the two is NaN this gives false; the bits of a NaN are not compared.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // == would call 0 and -0 equal, but their sign bits differ.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const StoreValue& a, const StoreValue& b) {
  // The types must agree first; after this the std::get calls on b cannot throw.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return SameFloat(*f, std::get<float>(b));
  // Compared by component, since == on a NaN component would be false even for a correct round
  // trip.
  if (const Vec3* v = std::get_if<Vec3>(&a)) {
    const Vec3& w = std::get<Vec3>(b);
    return SameFloat(v->x, w.x) && SameFloat(v->y, w.y) && SameFloat(v->z, w.z);
  }
  // The remaining types hold no floats, so plain equality is exact.
  return a == b;
}

class RoundTripTest : public StoreFixture, public ::testing::WithParamInterface<ValueCase> {};

// Puts the same cases through the memory store, so a failure only in the file test below points to
// how values are written to or read from the file.
TEST_P(RoundTripTest, ReadsBackFromMemory) {
  const ValueCase& c = GetParam();
  MemoryStore store;
  SetTyped(store, c.key, c.value);
  EXPECT_TRUE(store.HasKey(c.key));
  EXPECT_TRUE(Same(GetTyped(store, c.key, TypeOf(c.value)), c.value));
}

TEST_P(RoundTripTest, ReadsBackAfterReopeningTheFile) {
  const ValueCase& c = GetParam();
  // The temporary store is destroyed at the end of this statement, so the file is closed before it
  // is opened again.
  SetTyped(*OpenFile(), c.key, c.value);
  std::unique_ptr<KeyValueStore> reopened = OpenFile();
  EXPECT_TRUE(reopened->HasKey(c.key));
  EXPECT_TRUE(Same(GetTyped(*reopened, c.key, TypeOf(c.value)), c.value));
  // Awkward keys and values are still valid, so reopening must not report any of them.
  EXPECT_TRUE(_log->Lines().empty()) << _log->Lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTripTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

using FileStoreTest = StoreFixture;

// Keys that differ only after a NUL, or by case, must not share a row.
TEST_F(FileStoreTest, AllValuesTogetherKeepTheirOwnKeys) {
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    for (const ValueCase& c : Cases()) SetTyped(*store, c.key, c.value);
    // Cut at its NUL this key would become "nul", which is the key of the StringWithNul case, and
    // it would also collide with "nul\0key". "Flag" is likewise set against the "flag" of
    // BoolFalse.
    store->SetInt(std::string("nul\0other", 9), 11);
    store->SetInt("Flag", 12);
  }
  std::unique_ptr<KeyValueStore> store = OpenFile();
  // Checked only after all the writes are in, so a key that overwrote another one's row shows up
  // here.
  for (const ValueCase& c : Cases()) {
    EXPECT_TRUE(Same(GetTyped(*store, c.key, TypeOf(c.value)), c.value)) << c.name;
  }
  EXPECT_EQ(store->GetInt(std::string("nul\0other", 9)), 11);
  EXPECT_EQ(store->GetInt("Flag"), 12);
}

// A key has one value whatever its type: the string must replace the type along with the value, or
// the reopened store would refuse to read it as text.
TEST_F(FileStoreTest, LatestWriteWinsEvenWithAnotherType) {
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    store->SetString("k", "now text");
  }
  std::unique_ptr<KeyValueStore> store = OpenFile();
  EXPECT_EQ(store->GetString("k"), "now text");
}

TEST_F(FileStoreTest, DeletionsLastAcrossReopen) {
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    store->SetInt("gone", 1);
    store->SetInt("kept", 2);
    store->DeleteKey("gone");
    // Deleting a key that does not exist must do nothing, and must not disturb the other keys.
    store->DeleteKey("never there");
  }
  {
    std::unique_ptr<KeyValueStore> store = OpenFile();
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("kept"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("kept"));
    // Written after DeleteAll, so it must survive the reopening while the keys from before stay
    // gone.
    store->SetBool("after", true);
  }
  std::unique_ptr<KeyValueStore> store = OpenFile();
  EXPECT_FALSE(store->HasKey("kept"));
  EXPECT_TRUE(store->GetBool("after"));
}

// Each write is committed when the call returns, not at close: another connection sees it.
TEST_F(FileStoreTest, WritesAreOnDiskBeforeTheStoreCloses) {
  // Stays open to the end of the test, so closing it cannot be what brings the data to the file.
  std::unique_ptr<KeyValueStore> writer = OpenFile();
  writer->SetIntBoolMap("COMPLETED_LEVELS", {{0, true}, {1, true}, {2, true}});
  SqliteStore::OpenResult reader = SqliteStore::Open(Path());
  // A failed opening gives a null store and a reason, so the test stops here before using it.
  ASSERT_TRUE(reader.store) << reader.reason;
  EXPECT_EQ(reader.store->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{0, true}, {1, true}, {2, true}}));
}

}  // namespace
}  // namespace tf::testing
