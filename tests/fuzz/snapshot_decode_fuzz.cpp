// A fuzz target for decoding a database server's answer to a read, and a test that feeds it
// mutated answers for a bounded time, so that every build exercises it. With clang the decoder
// can be fuzzed on its own (the define gives the entry point and leaves the tests out):
//   clang++ -std=c++20 -fsanitize=fuzzer,address -DTILEFALL_SNAPSHOT_FUZZER ... snapshot_decode_fuzz.cpp
// Besides not crashing, decoding keeps its promises: an answer is either refused with a reason
// or gives a value whose children can be walked; an error status is always refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "engine/store/rest_database.h"

namespace {

using tf::DataSnapshot;
using tf::DbJson;
using tf::HttpResponse;
using tf::RestDatabase;

const char* const kAnswerSeeds[] = {
    R"({"-NaAAAAAAAAAAAAAAAAA": {"score": 5, "uid": "Linux", "timestamp": "1/2/25 - 10:00", "resolution": "1080/1920"}})",
    R"({"a": {"score": "4"}, "b": {"score": 4.5}, "c": {"uid": "x"}, "d": [1, 2, {"score": 3}]})",
    R"(null)", R"("AQUAAAA=")", R"(42)", R"([[[[{"x": "\u00e9\ud83d\ude00"}]]]])", R"({"error": "Permission denied"})",
};

// Decodes one answer; false when a promise is broken.
bool SnapshotDecodeKeepsItsPromises(int status, const std::string& body) {
  HttpResponse response{status, body, {}};
  DbJson value;
  std::string error = RestDatabase::DecodeAnswer(response, value);
  if (status < 200 || status > 299) return !error.empty();
  if (!error.empty()) return value.is_null();
  DataSnapshot snapshot("ratings", value);
  size_t walked = 0;
  for (const DataSnapshot& child : snapshot.Children()) {
    ++walked;
    if (child.Value().is_object() && child.Value().contains("score")) (void)child.Value()["score"].dump();
  }
  return walked == snapshot.ChildrenCount() && snapshot.ChildrenCount() == (value.is_object() ? value.size() : 0);
}

std::string MutateAnswer(std::string text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits; ++e) {
    const size_t at = text.empty() ? 0 : random() % text.size();
    switch (random() % 5) {
      case 0: if (!text.empty()) text.erase(at, 1 + random() % 3); break;
      case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
      case 2: text.insert(at, std::string(1 + random() % 200, "{[\"\\"[random() % 4])); break;
      case 3: if (!text.empty()) text[at] = static_cast<char>(random() % 256); break;
      default: text += text.substr(0, random() % (text.size() + 1)); break;
    }
  }
  return text;
}

}  // namespace

#ifdef TILEFALL_SNAPSHOT_FUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  if (!SnapshotDecodeKeepsItsPromises(200, body) || !SnapshotDecodeKeepsItsPromises(500, body)) __builtin_trap();
  return 0;
}
#else

TEST(SnapshotDecodeFuzz, MutatedAnswersAreDecodedOrRefused) {
  std::mt19937 random(20251225);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int inputs = 0;
  while (std::chrono::steady_clock::now() < until && inputs < 200000) {
    std::string body = MutateAnswer(kAnswerSeeds[random() % std::size(kAnswerSeeds)], random);
    ASSERT_TRUE(SnapshotDecodeKeepsItsPromises(200, body)) << body;
    ASSERT_TRUE(SnapshotDecodeKeepsItsPromises(random() % 2 ? 500 : 401, body)) << body;
    ++inputs;
  }
  EXPECT_GT(inputs, 100);
}

TEST(SnapshotDecodeFuzz, DeepNestingIsRefusedNotRecursed) {
  std::string deep(100000, '[');
  DbJson value;
  EXPECT_EQ(RestDatabase::DecodeAnswer(HttpResponse{200, deep, {}}, value),
            "HTTP 200 with an answer nested deeper than 64");
  std::string fine = std::string(60, '[') + std::string(60, ']');
  EXPECT_EQ(RestDatabase::DecodeAnswer(HttpResponse{200, fine, {}}, value), "");
  // Brackets inside strings are not nesting.
  EXPECT_EQ(RestDatabase::DecodeAnswer(HttpResponse{200, "\"" + deep + "\"", {}}, value), "");
}
#endif
