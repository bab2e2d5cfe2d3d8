/*
 * Checks that generated keys can be sorted as plain strings to get their order in time. The
 * alphabet is itself in ascending order, which is what makes string comparison agree with the
 * encoded time, and one generator keeps its keys rising even when the time repeats or goes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/store/push_key.h"

namespace tf {
namespace {

TEST(PushKey, TwentyCharactersOfTheOrderedAlphabet) {
  PushKeyGenerator generator;
  std::string key = generator.Next(1700000000000);
  ASSERT_EQ(key.size(), 20u);
  std::string alphabet = PushKeyGenerator::kAlphabet;
  ASSERT_EQ(alphabet.size(), 64u);
  EXPECT_TRUE(std::is_sorted(alphabet.begin(), alphabet.end()));
  for (char c : key) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
}

TEST(PushKey, SortByTimeAcrossGeneratorsAndAStepBack) {
  PushKeyGenerator a, b;
  // 4096 is 64 * 64, the first time that needs a third base-64 digit, so a carry is covered too.
  std::vector<std::string> keys = {a.Next(1000), b.Next(1001), a.Next(64 * 64), b.Next(int64_t{1} << 40)};
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // A clock that steps back does not make an earlier-sorting key.
  std::string later = a.Next(5000), earlier = a.Next(4000);
  EXPECT_LT(later, earlier);
}

TEST(PushKey, AMillionInOneMillisecondAreUniqueAndInOrder) {
  PushKeyGenerator generator;
  std::unordered_set<std::string> seen;
  seen.reserve(1000000);
  // Starts empty, which sorts before every key, so the first comparison holds.
  std::string previous;
  for (int i = 0; i < 1000000; ++i) {
    std::string key = generator.Next(1700000000123);
    ASSERT_LT(previous, key) << i;
    ASSERT_TRUE(seen.insert(key).second) << i;
    previous = std::move(key);
  }
}

}  // namespace
}  // namespace tf
