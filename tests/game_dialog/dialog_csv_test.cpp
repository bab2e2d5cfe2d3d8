// The dialect of the dialog files, cell by cell of its state table, then the table component
// built on it: the header, the failure path, and the look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/dialog/dialog_csv.h"
#include "game/dialog/dialog_table.h"

namespace tf::test {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct CsvCase {
  // Becomes the last part of the test's name, so gtest needs it to be unique and free of spaces
  // and punctuation.
  const char* name;
  std::string text;
  Records records;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const CsvCase& c) { return os << c.name; }

// Drops the line numbers, so the dialect cases compare values alone; RecordsKnowTheLineTheyStartOn
// covers the numbers.
Records ValuesOf(const std::vector<CsvRecord>& parsed) {
  Records out;
  for (const auto& r : parsed) out.push_back(r.values);
  return out;
}

class DialogCsvDialect : public ::testing::TestWithParam<CsvCase> {};

TEST_P(DialogCsvDialect, ReadsTheRecords) { EXPECT_EQ(ValuesOf(ParseDialogCsv(GetParam().text)), GetParam().records); }

// Two rules are easy to miss. A line end closes the value in progress even if it is empty, so "a,"
// with a line end gives two values, while at the bare end of the text "b," gives one. And text
// after a closing quote is still read as quoted: in "ab"c,d the comma belongs to the value, which
// becomes abc,d.
INSTANTIATE_TEST_SUITE_P(
    StateTable, DialogCsvDialect,
    ::testing::Values(
        // line start
        CsvCase{"LineStartQuote", "\"a\"\n", {{"a"}}},
        CsvCase{"LineStartComma", ",a\n", {{"", "a"}}},
        CsvCase{"LineStartOther", "a\n", {{"a"}}},
        CsvCase{"LineStartEndIsARecordWithNoValues", "a\n\nb\n", {{"a"}, {}, {"b"}}},
        // value start
        CsvCase{"ValueStartQuote", "a,\"b\"\n", {{"a", "b"}}},
        CsvCase{"ValueStartComma", "a,,b\n", {{"a", "", "b"}}},
        CsvCase{"ValueStartOther", "a,b\n", {{"a", "b"}}},
        CsvCase{"TrailingCommaGivesATrailingEmptyValue", "a,\n", {{"a", ""}}},
        // unquoted value
        CsvCase{"QuoteInsideAnUnquotedValueIsKept", "a\"b,c\"\n", {{"a\"b", "c\""}}},
        CsvCase{"UnquotedComma", "ab,cd\n", {{"ab", "cd"}}},
        CsvCase{"SpacesBelongToTheValues", " a , b \n", {{" a ", " b "}}},
        // quoted value
        CsvCase{"CommaInQuotes", "\"a,b\",c\n", {{"a,b", "c"}}},
        CsvCase{"LineFeedInQuotesBecomesCrLf", "\"a\nb\",c\n", {{"a\r\nb", "c"}}},
        CsvCase{"CarriageReturnInQuotesBecomesCrLf", "\"a\rb\"\r", {{"a\r\nb"}}},
        CsvCase{"CrLfInQuotesStaysCrLf", "\"a\r\n\r\nb\"\r\n", {{"a\r\n\r\nb"}}},
        // quote seen
        CsvCase{"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        CsvCase{"ClosingQuoteThenComma", "\"a\",b\n", {{"a", "b"}}},
        CsvCase{"TextAfterTheClosingQuoteContinuesQuoted", "\"ab\"c,d\ne\"\n", {{"abc,d\r\ne"}}},
        CsvCase{"ClosingQuoteThenLineEnd", "\"a\"\nb\n", {{"a"}, {"b"}}},
        CsvCase{"ClosingQuoteThenLineEndWithAnEmptyValue", "a,\"\"\n", {{"a", ""}}},
        CsvCase{"TextAfterTheClosingQuoteAtTheEndOfTheText", "\"ab\"c,d", {{"abc,d"}}},
        // line ends and the end of the text
        CsvCase{"LfCrAndCrLfEndLines", "a\rb\r\nc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        CsvCase{"AFinalLineEndStartsNoRecord", "a\r\n", {{"a"}}},
        CsvCase{"ABlankLastLineIsARecordWithNoValues", "a\n\n", {{"a"}, {}}},
        CsvCase{"AnUnclosedQuoteKeepsItsLineBreak", "a,\"b\nc", {{"a", "b\r\nc"}}},
        CsvCase{"AnUnclosedQuoteBeforeAFinalLineEnd", "a,\"b\n", {{"a", "b\r\n"}}},
        // Without a final line end the last line has no end of its own: nothing collected, no value.
        CsvCase{"TheEndOfTheTextAddsNoEmptyValue", "a,\nb,", {{"a", ""}, {"b"}}},
        CsvCase{"NorAnEmptyQuotedOne", "a,\"\"", {{"a"}}},
        CsvCase{"EmptyText", "", {}},
        CsvCase{"OnlyALineEnd", "\n", {{}}},
        CsvCase{"OtherCharactersAreOrdinary", "\xC3\xA9t\xC3\xA9,\t;\n", {{"\xC3\xA9t\xC3\xA9", "\t;"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogCsv, RecordsKnowTheLineTheyStartOn) {
  const auto parsed = ParseDialogCsv("h\n\"a\nb\"\r\n\nc");
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[1].line, 2);
  EXPECT_EQ(parsed[2].line, 4);
  EXPECT_EQ(parsed[3].line, 5);
}

// ---- the table ----

const char* const kHeader = "id,entity_id,entity_name,title_dialog,content_dialog_male,content_dialog_female\n";

// Members are built in the order declared, and Load runs in the constructor body once asset, world
// and table all exist. Destruction goes the other way, so the asset outlives the world and the
// table that was given its address.
struct LoadedTable {
  explicit LoadedTable(const std::string& csv) : asset("dialog/Test.csv", csv) { table.Load(&asset); }
  TextAsset asset;
  World world;
  DialogTable& table = world.CreateObject("npc").AddComponent<DialogTable>();
};

TEST(DialogTable, AHeaderAndOneRecordMakeOneRowWithTheColumnsInOrder) {
  ScopedLogCapture log;
  // The third line break is inside quotes and so belongs to the male text, where it turns into CR
  // LF. The seventh value, extra, is dropped without a log line.
  LoadedTable t(std::string(kHeader) + "0,elder,The Elder,Hello,\"Hi, \"\"lad\"\"\nthere\",Hi lass,extra\n");
  EXPECT_TRUE(t.table.IsLoaded());
  ASSERT_EQ(t.table.NumRows(), 1);
  const DialogTable::Row* row = t.table.GetAt(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->id, "0");
  EXPECT_EQ(row->entity_id, "elder");
  EXPECT_EQ(row->entity_name, "The Elder");
  EXPECT_EQ(row->title_dialog, "Hello");
  EXPECT_EQ(row->content_dialog_male, "Hi, \"lad\"\r\nthere");
  EXPECT_EQ(row->content_dialog_female, "Hi lass");
  // GetRowList gives the table's own list, not a copy, and GetAt points into it. Since a later
  // Load replaces the rows, such a pointer must not be kept across one.
  EXPECT_EQ(&t.table.GetRowList(), &t.table.GetRowList());
  EXPECT_EQ(&t.table.GetRowList()[0], row);
  EXPECT_TRUE(log->Lines().empty());
}

struct LoadCase {
  const char* name;
  std::string csv;
  // False once a short record stops the load, although the rows read before it remain and are
  // counted in rows.
  bool loaded;
  int rows;
  const char* error;  // the log's error line, or empty
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

class DialogTableLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DialogTableLoad, LoadsOrStopsAtTheFirstShortRecord) {
  ScopedLogCapture log;
  LoadedTable t(GetParam().csv);
  EXPECT_EQ(t.table.IsLoaded(), GetParam().loaded);
  EXPECT_EQ(t.table.NumRows(), GetParam().rows);
  std::vector<std::string> expected;
  // The log must match exactly, so a case without an error also proves that loading it logs
  // nothing.
  if (*GetParam().error) expected.push_back(GetParam().error);
  EXPECT_EQ(log->Texts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogTableLoad,
    ::testing::Values(
        LoadCase{"EmptyFile", "", true, 0, ""},
        LoadCase{"HeaderOnly", kHeader, true, 0, ""},
        LoadCase{"AShortHeaderIsNotChecked", "id\n0,a,b,c,d,e", true, 1, ""},
        LoadCase{"AShortRecordEndsTheLoad", std::string(kHeader) + "0,a,b,c,d,e\n1,a,b\n2,a,b,c,d,e\n", false, 1,
                 "Dialog file dialog/Test.csv: line 3: 3 values, 6 expected; the lines from there on are not loaded"},
        LoadCase{"ABlankLineEndsTheLoad", std::string(kHeader) + "0,a,b,c,d,e\n\n", false, 1,
                 "Dialog file dialog/Test.csv: line 3: 0 values, 6 expected; the lines from there on are not loaded"},
        LoadCase{"AFinalLineEndIsNoRecord", std::string(kHeader) + "0,a,b,c,d,e\n1,a,b,c,d,\n", true, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTable, WithoutAFileNothingIsLoaded) {
  World world;
  DialogTable& table = world.CreateObject("npc").AddComponent<DialogTable>();
  // A frame passes with no file assigned and the table stays unloaded, unlike the empty file
  // above, which counts as loaded with 0 rows.
  world.Step();
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(table.NumRows(), 0);
}

TEST(DialogTable, ALoadReplacesTheRowsOfTheLastOne) {
  ScopedLogCapture log;
  LoadedTable t(std::string(kHeader) + "0,a,b,c,d,e\n1,a,b,c,d,e\n");
  // The first load gave two rows and this one stops after its first, so appending would show 3
  // rows and replacing shows 1. IsLoaded has to go back from true to false too.
  TextAsset broken("dialog/Broken.csv", std::string(kHeader) + "0,a,b,c,d,e\nshort\n");
  t.table.Load(&broken);
  EXPECT_FALSE(t.table.IsLoaded());
  EXPECT_EQ(t.table.NumRows(), 1);
}

// ---- look-ups ----

const std::string kLookupCsv = std::string(kHeader) +
                               "3,elder,Elder,Greeting,Hello,Hallo\n"
                               "1,smith,Smith,Work,Hammer,Anvil\n"
                               "3,smith,Smith,Again,Hello,Bye\n";

TEST(DialogTableLookup, FindGivesTheFirstEqualRowAndFindAllEveryOneInFileOrder) {
  LoadedTable t(kLookupCsv);
  const DialogTable::Row* first = t.table.Find_id("3");
  ASSERT_NE(first, nullptr);
  // Id 3 is in rows 0 and 2. Find returns the address of the stored row, while FindAll returns
  // copies, so those are checked by their contents.
  EXPECT_EQ(first, t.table.GetAt(0));
  const auto all = t.table.FindAll_id("3");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].title_dialog, "Greeting");
  EXPECT_EQ(all[1].title_dialog, "Again");
}

TEST(DialogTableLookup, ValuesAreComparedWholeAndExactly) {
  LoadedTable t(kLookupCsv);
  // Nothing is trimmed or compared as a number, an empty string is no wildcard, and "elder" is
  // present but in another column.
  for (const char* miss : {" 3", "3 ", "03", "", "elder"}) {
    EXPECT_EQ(t.table.Find_id(miss), nullptr) << "'" << miss << "'";
    EXPECT_TRUE(t.table.FindAll_id(miss).empty()) << "'" << miss << "'";
  }
  // Case counts: the row's entity_id is "elder", but its entity_name is "Elder".
  EXPECT_EQ(t.table.Find_entity_name("elder"), nullptr);
  EXPECT_NE(t.table.Find_entity_name("Elder"), nullptr);
}

TEST(DialogTableLookup, GetAtOutsideTheRowsIsNone) {
  LoadedTable t(kLookupCsv);
  // The rows are 0 to 2, so 3 and -1 are the nearest positions outside on either side.
  EXPECT_EQ(t.table.GetAt(t.table.NumRows()), nullptr);
  EXPECT_EQ(t.table.GetAt(-1), nullptr);
  EXPECT_NE(t.table.GetAt(t.table.NumRows() - 1), nullptr);
}

// Each pair compares its own column: the value looked for exists only in that column.
struct ColumnCase {
  const char* column;
  const char* find;
  // Pointers to the two look-ups of a column let one loop test all the pairs.
  const DialogTable::Row* (DialogTable::*first)(std::string_view) const;
  std::vector<DialogTable::Row> (DialogTable::*all)(std::string_view) const;
  // In ascending order, because the first entry is also the row that Find must return.
  std::vector<int> rows;  // positions of the matching rows
};

TEST(DialogTableLookup, EveryPairComparesItsOwnColumn) {
  // The value c1 is in a different column in each row, so reading the wrong column lands on the
  // wrong row: Find_title_dialog("c1") must give row 2, not row 1, where it is the entity_name.
  // The searches for c2 and m match several rows and so test the file order as well.
  LoadedTable t(std::string(kHeader) +
                "0,c1,n,t,m,f\n"
                "1,c2,c1,t,m,f\n"
                "2,c2,n,c1,x,f\n"
                "3,c2,n,t,c1,f\n"
                "4,c2,n,t,m,c1\n"
                "c1,c2,n,t,m,f\n");
  const ColumnCase cases[] = {
      {"id", "c1", &DialogTable::Find_id, &DialogTable::FindAll_id, {5}},
      {"entity_id", "c2", &DialogTable::Find_entity_id, &DialogTable::FindAll_entity_id, {1, 2, 3, 4, 5}},
      {"entity_name", "c1", &DialogTable::Find_entity_name, &DialogTable::FindAll_entity_name, {1}},
      {"title_dialog", "c1", &DialogTable::Find_title_dialog, &DialogTable::FindAll_title_dialog, {2}},
      {"content_dialog_male", "m", &DialogTable::Find_content_dialog_male, &DialogTable::FindAll_content_dialog_male,
       {0, 1, 4, 5}},
      {"content_dialog_female", "c1", &DialogTable::Find_content_dialog_female,
       &DialogTable::FindAll_content_dialog_female, {4}},
  };
  for (const ColumnCase& c : cases) {
    // The inner parentheses are needed, since a call binds tighter than the member pointer
    // operator.
    EXPECT_EQ((t.table.*c.first)(c.find), t.table.GetAt(c.rows.front())) << c.column;
    std::vector<std::string> ids, expected;
    // FindAll returns copies, whose addresses prove nothing, so rows are compared by id, which is
    // unique here.
    for (const auto& row : (t.table.*c.all)(c.find)) ids.push_back(row.id);
    for (int r : c.rows) expected.push_back(t.table.GetAt(r)->id);
    EXPECT_EQ(ids, expected) << c.column;
  }
}

}  // namespace
}  // namespace tf::test
