// Lines of the values of a parsed file: strings that look like structure do not throw the
// count off, and a key written twice is found at its second place.
#include <gtest/gtest.h>

#include "engine/data/json_lines.h"

namespace tf {
namespace {

TEST(JsonLines, EveryValueGetsTheLineOfItsKeyOrItsStart) {
  const std::string bytes =
      "\xEF\xBB\xBF{\n"
      "  \"a\": \"{[\\\"}]\\\\\",\n"
      "  \"b\\u0021\": [1,\n"
      "    {\"c\":\n"
      "      true}],\n"
      "  \"d\": {}\n"
      "}\n";
  ContentErrors errors;
  const std::optional<Json> doc = ParseContentJson(bytes, "t.json", errors);
  ASSERT_TRUE(doc) << ::testing::PrintToString(errors.Lines());
  const JsonLines lines(bytes, *doc);
  EXPECT_EQ(lines.LineOf(*doc), 1);
  EXPECT_EQ(lines.LineOf((*doc)["a"]), 2);
  EXPECT_EQ(lines.LineOf((*doc)["b!"]), 3);
  EXPECT_EQ(lines.LineOf((*doc)["b!"][0]), 3);
  EXPECT_EQ(lines.LineOf((*doc)["b!"][1]), 4);
  EXPECT_EQ(lines.LineOf((*doc)["b!"][1]["c"]), 4);  // a member's line is its key's
  EXPECT_EQ(lines.LineOf((*doc)["d"]), 6);
  const Json elsewhere;
  EXPECT_EQ(lines.LineOf(elsewhere), 0);
}

TEST(JsonLines, AKeyWrittenTwiceIsReportedAtItsSecondLine) {
  const std::string bytes = "{\"x\": {\"k\": 1},\n \"y\": \"\\\"k\\\"\",\n \"z\": {\"k\": 1,\n  \"k\": 2}}";
  ContentErrors errors;
  EXPECT_FALSE(ParseContentJson(bytes, "t.json", errors));
  EXPECT_EQ(errors.Lines(), std::vector<std::string>{"t.json:4: -: -: key 'k' is written twice in one object"});
}

// The scan of a refused file must end whatever the bytes are.
TEST(JsonLines, BrokenBytesStillEndTheScan) {
  for (const char* bytes : {"{]", "[}", "{\"a\" 1 2 ]", "\"open", "{\"k\":", "{:::}", "[,,]\\", "{\"a\\"}) {
    EXPECT_EQ(JsonLines::LineOfKey(bytes, 5), 0) << bytes;
  }
  EXPECT_EQ(JsonLines::LineOfKey("{\"a\": 1,\n\"b\": 2}", 1), 2);
}

}  // namespace
}  // namespace tf
