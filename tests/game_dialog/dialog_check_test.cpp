// `tilefall check` reads the dialog files and names the bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/content_check.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

TEST(DialogFileCheck, NamesEveryBadFileAndTheLineOfEachShortRecord) {
  TempContent content("dialog-check");
  content.Write("build.json", R"({"scenes": ["scenes/S.json"]})");
  content.Write("scenes/S.json", R"({"objects": []})");
  const std::string header = "id,entity_id,entity_name,title_dialog,content_dialog_male,content_dialog_female\r\n";
  // The quoted line feed makes one record span two lines. This file and the empty one are valid,
  // so neither may appear in the errors.
  content.Write("dialog/Good.csv", header + "0,a,A,t,\"Hi,\nyou\",Hi\r\n");
  content.Write("dialog/Empty.csv", "");
  content.Write("dialog/Short.csv", header + "0,a,A,t,m,f\n1,a,A\n2,a,A,t,m,f\n\n");
  // The eight bytes of "0,a,A,t," and the three of "caf" put the bad byte at 12, counted from 1.
  content.Write("dialog/Latin1.csv", header + "0,a,A,t,caf\xE9,f\n");
  content.Write("dialog/Notes.txt", "lines to write\n");
  ContentErrors errors;
  CheckContent(errors);
  EXPECT_EQ(errors.Lines(), (std::vector<std::string>{
                                "dialog/Latin1.csv: -: -: not valid UTF-8 at line 2, byte 12 of the line",
                                "dialog/Notes.txt: -: -: dialog files are CSV files (.csv)",
                                "dialog/Short.csv:3: -: -: a record with 3 values, 6 expected (the game stops reading here)",
                                "dialog/Short.csv:5: -: -: a record with 0 values, 6 expected (the game stops reading here)",
                            }));
}

}  // namespace
}  // namespace tf::test
