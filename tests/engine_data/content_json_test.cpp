// The JSON reader under every content file: its rules, and the line each broken rule names.
#include <gtest/gtest.h>

#include "engine/data/content_source.h"

namespace tf::test {
namespace {

// One document and its outcome. The error text is compared as a prefix.
struct JsonCase {
  const char* name;
  const char* text;
  const char* error;  // "" for a document that reads
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class ContentJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ContentJson, ReadsOrNamesTheLine) {
  ContentErrors errors;
  // The file name is just a label for the messages; the text comes from the case.
  const auto doc = ParseContentJson(GetParam().text, "f.json", errors);
  const std::string expected = GetParam().error;
  if (expected.empty()) {
    EXPECT_TRUE(doc.has_value());
    EXPECT_TRUE(errors.Empty()) << ::testing::PrintToString(errors.Lines());
    return;
  }
  EXPECT_FALSE(doc.has_value());
  // Stops here on a mismatch, since the next line reads the first entry.
  ASSERT_EQ(errors.Size(), 1u);
  // Leaves whatever the parser adds after the prefix unchecked.
  EXPECT_EQ(errors.Lines()[0].substr(0, expected.size()), expected);
}

// Keys are compared within one object: siblings may share "a", and so may an object and the one
// nested in it. DuplicateAfterANestedObject makes sure the outer keys are still remembered once
// the inner object has closed. The large number in Scalars is 2^64 - 1, the top of the unsigned
// 64-bit range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentJson,
    ::testing::Values(
        JsonCase{"SameKeyInSiblingObjects", "[{\"a\": 1}, {\"a\": 2}, {\"b\": {\"a\": 3}, \"a\": 4}]", ""},
        JsonCase{"DuplicateOnItsLine", "{\n  \"objects\": [\n    {\"id\": \"a\",\n     \"id\": \"b\"}\n  ]\n}",
                 "f.json:4: -: -: key 'id' is written twice in one object"},
        JsonCase{"DuplicateAfterANestedObject", "{\"a\": {\"a\": 1},\n\"b\": [],\n\"a\": 2}",
                 "f.json:3: -: -: key 'a' is written twice in one object"},
        JsonCase{"SyntaxErrorOnItsLine", "{\n\"a\": 1,\n\"b\" 2}", "f.json:3: -: -: not valid JSON: syntax error"},
        JsonCase{"TrailingGarbage", "{}\n\nx", "f.json:3: -: -: not valid JSON: syntax error"},
        JsonCase{"Scalars", "[null, true, -1, 18446744073709551615, 1.5, \"s\"]", ""}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

// Compares with a plain parse of the same text, so a value lost or misplaced around nested or
// empty containers would show.
TEST(ContentJsonDocument, KeepsEveryValueInPlace) {
  ContentErrors errors;
  const auto doc = ParseContentJson(R"({"o": [{"x": [1, {"y": null}]}, 2.5, "t"], "z": {}})", "f.json", errors);
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(*doc, Json::parse(R"({"o": [{"x": [1, {"y": null}]}, 2.5, "t"], "z": {}})"));
}

}  // namespace
}  // namespace tf::test
