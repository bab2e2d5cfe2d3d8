// Dialog files are text assets: read through the content reader, confined to the content
// folder, and refused by name when they are not UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_loader.h"
#include "engine/data/text_asset.h"
#include "game/dialog/dialog_table.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  size_t invalidAt;  // npos: valid
};

// The expected index is that of the byte that opens the bad sequence, not of the byte where it
// goes wrong: "ab" followed by a cut three-byte form gives 2. In the last case the literal is
// split, since \xC3a would be read as a single hex escape.
TEST(Utf8, FindsTheFirstByteThatIsNotUtf8) {
  const size_t ok = std::string::npos;
  const Utf8Case cases[] = {
      {"ascii", "id,name\r\n", ok},
      {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", ok},
      {"the largest code point", "\xF4\x8F\xBF\xBF", ok},
      {"a Latin-1 e acute", "caf\xE9!", 3},
      {"a continuation byte without a lead", "a\x80", 1},
      {"an overlong slash", "a\xC0\xAF", 1},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0},
      {"a surrogate", "ab\xED\xA0\x80", 2},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"a cut sequence at the end", "ab\xE2\x82", 2},
      {"a lead no code point uses", "\xF8\x88\x80\x80\x80", 0},
      {"a lead followed by ascii", "\xC3" "a", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindInvalidUtf8(c.bytes), c.invalidAt) << c.name;
  EXPECT_EQ(DescribeInvalidUtf8("a\nb\n\xFF", 4), "not valid UTF-8 at line 3, byte 1 of the line");
}

class DialogFile : public ::testing::Test {
 protected:
  TempContent content{"dialog-file"};
  ScopedLogCapture log;
  World world;
  ContentErrors errors;

  // A scene with one character's table naming `file`; true when it loaded.
  bool LoadTable(const std::string& file) {
    const std::string scene = R"({"objects": [{"id": "npc", "components": [{"type": "DialogTable", "file": )" +
                              Json(file).dump() + "}]}]}";
    // The scene is passed as text, and scenes/S.json is just the name that messages give it; the
    // dialog file is what gets looked up through the content source.
    return LoadSceneAdditive(world, scene, "scenes/S.json", DiskContentSource(), errors);
  }
  // Null when there is no npc, as after a failed load, or when it has no table.
  DialogTable* Table() const {
    Object* o = world.Find("npc");
    return o ? o->GetComponent<DialogTable>() : nullptr;
  }
};

TEST_F(DialogFile, IsReadFromTheContentFolderAndLoadedBeforeTheFirstFrame) {
  content.Write("dialog/Npc.csv", "id,a,b,c,d,e\n0,npc,Npc,Hi,H\xC3\xA9llo,Hall\xC3\xB8\n");
  ASSERT_TRUE(LoadTable("dialog/Npc.csv")) << ::testing::PrintToString(errors.Lines());
  world.Step();
  ASSERT_NE(Table(), nullptr);
  EXPECT_TRUE(Table()->IsLoaded());
  ASSERT_EQ(Table()->NumRows(), 1);
  // The male text is the fifth column, and its two-byte letter must arrive unchanged. The header
  // does not count as a row.
  EXPECT_EQ(Table()->GetAt(0)->content_dialog_male, "H\xC3\xA9llo");
  EXPECT_EQ(Table()->file->Path(), "dialog/Npc.csv");
}

TEST_F(DialogFile, ThatCannotBeReadFailsTheSceneNamingTheFile) {
  content.Write("dialog/Latin1.csv", "id,a,b,c,d,e\n0,npc,Npc,Hi,caf\xE9,ok\n");
  content.Write("outside.csv", "id\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dialog/Latin1.csv", "scenes/S.json: npc: DialogTable.file: 'dialog/Latin1.csv' is not valid UTF-8 at line 2, byte 17 of the line"},
      {"dialog/Missing.csv", "scenes/S.json: npc: DialogTable.file: 'dialog/Missing.csv': no such file"},
      {"dialog/../../outside.csv",
       "scenes/S.json: npc: DialogTable.file: 'dialog/../../outside.csv' is not a path inside the content folder"},
      {"/etc/hostname", "scenes/S.json: npc: DialogTable.file: '/etc/hostname' is not a path inside the content folder"},
  };
  for (const auto& [file, message] : cases) {
    // The cases share one fixture; without fresh errors the earlier messages would still be in the
    // list, which must hold exactly one.
    errors = ContentErrors{};
    EXPECT_FALSE(LoadTable(file)) << file;
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{message});
    EXPECT_EQ(world.Find("npc"), nullptr) << file;
  }
}

}  // namespace
}  // namespace tf::test
