// A fuzz target for the dialog file reader, and a test that feeds it generated and mutated
// files for a bounded time, so that every build exercises it. With clang the reader can be
// fuzzed on its own (the define leaves the test out):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -DTILEFALL_DIALOG_CSV_FUZZER -I.
//     tests/fuzz/dialog_csv_fuzz.cpp game/dialog/dialog_csv.cpp -o dialog_csv_fuzzer
//   ./dialog_csv_fuzzer -max_total_time=60
// Besides not crashing or hanging, the reader must keep to what the dialect promises:
//   - every value is made of the input's characters, in input order (a doubled quote gives
//     one of its two), except that a line break inside quotes reads as CR LF;
//   - no value holds a CR or LF other than such a CR LF pair;
//   - writing the records back (every value quoted, CR LF line ends) reads the same records.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/dialog/dialog_csv.h"

namespace tf::test {
namespace {

// The input with every line end (LF, CR, CR LF) written as LF.
std::string WithLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Rewritten(const std::vector<CsvRecord>& records) {
  std::string out;
  for (const CsvRecord& r : records) {
    for (size_t v = 0; v < r.values.size(); ++v) {
      if (v) out += ',';
      out += '"';
      for (const char c : r.values[v]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

bool SameValues(const std::vector<CsvRecord>& a, const std::vector<CsvRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].values != b[i].values) return false;
  }
  return true;
}

}  // namespace

// Empty when the records read from this input keep the dialect's promises, else what broke.
std::string CheckDialogCsv(std::string_view input, const std::vector<CsvRecord>& records) {
  const std::string source = WithLfLineEnds(input);
  size_t at = 0;  // the values, one after another, are a subsequence of the source
  for (size_t r = 0; r < records.size(); ++r) {
    for (const std::string& value : records[r].values) {
      for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\r') {
          if (i + 1 >= value.size() || value[i + 1] != '\n') return "a CR without LF in record " + std::to_string(r);
          c = '\n';
          ++i;
        } else if (c == '\n') {
          return "an LF without CR in record " + std::to_string(r);
        }
        at = source.find(c, at);
        if (at == std::string::npos) return "record " + std::to_string(r) + " holds characters not in the input, in order";
        ++at;
      }
    }
  }
  if (!SameValues(ParseDialogCsv(Rewritten(records)), records)) return "the records written back read differently";
  return {};
}

std::string CheckDialogCsv(std::string_view input) { return CheckDialogCsv(input, ParseDialogCsv(input)); }

}  // namespace tf::test

#ifdef TILEFALL_DIALOG_CSV_FUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!tf::test::CheckDialogCsv(input).empty()) std::abort();
  return 0;
}
#else

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/text_asset.h"
#include "game/dialog/dialog_table.h"

namespace tf::test {

// Feeds the table too: whatever the text, the load ends, and never shows the header as a row.
void LoadDialogTable(std::string_view input) {
  World world;
  DialogTable& table = world.CreateObject("npc").AddComponent<DialogTable>();
  const TextAsset asset("dialog/Fuzz.csv", std::string(input));
  table.Load(&asset);
  const size_t records = ParseDialogCsv(input).size();
  if (static_cast<size_t>(table.NumRows()) + (records ? 1 : 0) > records) std::abort();
}

namespace {

const char* const kSeed =
    "id,entity_id,entity_name,title_dialog,content_dialog_male,content_dialog_female\r\n"
    "0,elder,Elder,Hello,\"Well, \"\"lad\"\"\nsit\",Hallo\n"
    "1,elder,Elder,Fire,\"ab\"c,d,\r"
    "2,elder,\xC3\x89lder,,,\n\n";

// Mostly the characters the dialect treats specially, so that every state is reached often.
std::string RandomText(std::mt19937& rng) {
  static const char kChars[] = "\"\",,\r\n\n a\xC3\xA9";
  std::string s(rng() % 48, ' ');
  for (char& c : s) c = kChars[rng() % (sizeof(kChars) - 1)];
  return s;
}

std::string Mutate(std::string s, std::mt19937& rng) {
  static const char kChars[] = "\",\r\n a";
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = rng() % s.size();
    switch (rng() % 4) {
      case 0: s[at] = kChars[rng() % (sizeof(kChars) - 1)]; break;
      case 1: s.erase(at, 1 + rng() % 4); break;
      case 2: s.insert(at, 1, kChars[rng() % (sizeof(kChars) - 1)]); break;
      default: s[at] = static_cast<char>(rng()); break;
    }
  }
  return s;
}

TEST(DialogCsvFuzz, GeneratedAndMutatedFilesKeepTheDialectsPromises) {
  ScopedLogCapture quiet;
  std::mt19937 rng(20261224);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int inputs = 0;
  while (std::chrono::steady_clock::now() < until && inputs < 200000) {
    const std::string input = inputs == 0 ? std::string(kSeed) : (inputs % 2 ? RandomText(rng) : Mutate(kSeed, rng));
    const std::string broken = CheckDialogCsv(input);
    ASSERT_EQ(broken, "") << ::testing::PrintToString(input);
    LoadDialogTable(input);
    ++inputs;
  }
  EXPECT_GT(inputs, 100);
}

TEST(DialogCsvFuzz, TheCheckCatchesRecordsThatBreakThePromises) {
  const std::string input = "a,\"b\nc\"\n";
  auto records = [](std::vector<std::string> values) { return std::vector<CsvRecord>{CsvRecord{std::move(values), 1}}; };
  EXPECT_EQ(CheckDialogCsv(input, records({"a", "b\r\nc"})), "");
  EXPECT_EQ(CheckDialogCsv(input, records({"a", "b\nc"})), "an LF without CR in record 0");
  EXPECT_EQ(CheckDialogCsv(input, records({"a", "b\rc"})), "a CR without LF in record 0");
  EXPECT_EQ(CheckDialogCsv(input, records({"a", "x"})), "record 0 holds characters not in the input, in order");
  EXPECT_EQ(CheckDialogCsv(input, records({"b", "a"})), "record 0 holds characters not in the input, in order");
}

}  // namespace
}  // namespace tf::test

#endif
