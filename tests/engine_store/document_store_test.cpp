// The browser's store: one JSON text in a storage of named texts (localStorage there, a map
// here), with the store file's keys, types and failure rules.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "engine/store/document_store.h"

namespace tf::testing {
namespace {

// The slot that holds the whole store; damaged texts go to the same name with .corrupt-1,
// .corrupt-2 and so on added.
constexpr const char* kName = "tilefall.store";

// Storage that the test can look into and damage. It is shared by the stores opened on it and
// outlives them, as a browser's storage outlives a page.
class MapSlots final : public TextSlots {
 public:
  // An absent slot gives nullopt, which keeps it apart from a slot holding an empty text.
  std::optional<std::string> Read(const std::string& name) const override {
    auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  bool Write(const std::string& name, const std::string& text, std::string& error) override {
    // Checked before the assignment, so a refused write leaves the earlier text in place.
    if (full) {
      error = "quota exceeded";
      return false;
    }
    texts[name] = text;
    return true;
  }
  // Appears in the store's reports, where the tests look for it in front of the quoted slot name.
  std::string Describe() const override { return "localStorage"; }

  std::map<std::string, std::string> texts;
  bool full = false;
};

class DocumentStoreTest : public ::testing::Test {
 protected:
  // Each call builds a new store over the same slots, so whatever it reads must have come through
  // the stored text.
  std::unique_ptr<KeyValueStore> Open() { return OpenDocumentStore(_slots, kName); }
  std::shared_ptr<MapSlots> _slots = std::make_shared<MapSlots>();
  ScopedLogCapture _log;
};

// Covers values that JSON has no plain form for, namely NaN and infinity, and a string with a NUL,
// quotes and a two-byte character. That string's length is given because of the NUL: 4 bytes up to
// the space, 8 for the quoted word, 1 space and 2 for the last character make 15.
TEST_F(DocumentStoreTest, EveryTypeComesBackAfterAReopen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  {
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    store->SetBool("ratedUs", true);
    store->SetInt("levelRestartCounter", std::numeric_limits<int32_t>::min());
    store->SetFloat("volume", 0.1f);
    store->SetFloat("nan", nan);
    store->SetString("name", std::string("a\0b \"quoted\" \xc3\xa9", 15));
    store->SetVec3("player:position", Vec3{1.5f, -inf, 3.f});
    store->SetIntBoolMap("COMPLETED_LEVELS", {{-1, false}, {1, true}, {2, true}});
    store->SetInt("gone", 5);
    store->DeleteKey("gone");
  }
  auto store = Open();
  EXPECT_TRUE(store->GetBool("ratedUs"));
  EXPECT_EQ(store->GetInt("levelRestartCounter"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetFloat("volume"), 0.1f);
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetString("name"), std::string("a\0b \"quoted\" \xc3\xa9", 15));
  EXPECT_EQ(store->GetVec3("player:position"), (Vec3{1.5f, -inf, 3.f}));
  EXPECT_EQ(store->GetIntBoolMap("COMPLETED_LEVELS"), (IntBoolMap{{-1, false}, {1, true}, {2, true}}));
  EXPECT_FALSE(store->HasKey("gone"));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(_log->Lines().empty()) << _log->Texts().front();
}

TEST_F(DocumentStoreTest, ADamagedTextIsKeptAsideAndAFreshStoreStarts) {
  // The four texts fail at different depths: not JSON, JSON but not an object, an object without
  // values, and one without a version.
  for (const std::string damaged : {"not json {", "[1, 2]", R"({"version": 1})", R"({"values": {}})"}) {
    _slots->texts.clear();
    _slots->texts[kName] = damaged;
    // With the first name taken, the damaged text must go to .corrupt-2 and leave the older copy
    // alone.
    _slots->texts[std::string(kName) + ".corrupt-1"] = "an older damaged copy";
    _log->Clear();
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent()) << damaged;
    EXPECT_EQ(_slots->texts[std::string(kName) + ".corrupt-1"], "an older damaged copy");
    EXPECT_EQ(_slots->texts[std::string(kName) + ".corrupt-2"], damaged);
    EXPECT_TRUE(LoggedError(*_log, "localStorage \"tilefall.store\"", "tilefall.store.corrupt-2")) << damaged;
    store->SetInt("levelRestartCounter", 1);
    EXPECT_EQ(Open()->GetInt("levelRestartCounter"), 1) << damaged;
  }
}

// One bad value does not condemn the document: "odd" has an unknown type and "big" holds 2^32, too
// large for an int32, yet "ok" still loads.
TEST_F(DocumentStoreTest, ABadValueReadsAsAbsentAndStaysUntilItsKeyIsWritten) {
  _slots->texts[kName] = R"({"version": 1, "values": {
      "odd": {"type": "colour", "value": 3},
      "big": {"type": "int32", "value": 4294967296},
      "ok": {"type": "int32", "value": 7}}})";
  auto store = Open();
  EXPECT_FALSE(store->HasKey("odd"));
  EXPECT_FALSE(store->HasKey("big"));
  EXPECT_EQ(store->GetInt("ok"), 7);
  EXPECT_TRUE(LoggedError(*_log, "\"odd\""));
  EXPECT_TRUE(LoggedError(*_log, "\"big\""));
  // Writing one key rewrites the whole text, so the unreadable entries have to be carried over
  // into it.
  store->SetInt("ok", 8);
  EXPECT_NE(_slots->texts[kName].find("colour"), std::string::npos) << "an unreadable value was dropped";
  store->SetInt("odd", 1);
  EXPECT_EQ(_slots->texts[kName].find("colour"), std::string::npos);
}

// The text is well formed but has version 2, so it is neither moved aside nor written over.
TEST_F(DocumentStoreTest, ANewerLayoutIsLeftAloneAndTheRunKeepsToMemory) {
  const std::string newer = R"({"version": 2, "values": {}})";
  _slots->texts[kName] = newer;
  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("levelRestartCounter", 1);
  EXPECT_EQ(_slots->texts[kName], newer);
  EXPECT_TRUE(LoggedError(*_log, "newer version"));
}

TEST_F(DocumentStoreTest, AFailedWriteKeepsTheValueAndTheNextWriteCarriesIt) {
  auto store = Open();
  _slots->full = true;
  // The slot refuses the text, so from here until the next successful write the 3 exists only in
  // the open store.
  store->SetInt("levelRestartCounter", 3);
  EXPECT_TRUE(LoggedError(*_log, "localStorage", "levelRestartCounter", "quota exceeded"));
  EXPECT_EQ(store->GetInt("levelRestartCounter"), 3);
  _slots->full = false;
  // Writing another key saves the whole document, and that takes the earlier value along.
  store->SetBool("ratedUs", true);
  auto again = Open();
  EXPECT_EQ(again->GetInt("levelRestartCounter"), 3);
  EXPECT_TRUE(again->GetBool("ratedUs"));
}

}  // namespace
}  // namespace tf::testing
