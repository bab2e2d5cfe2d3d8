// Broken content on disk, one case a row: each fault is found by the check and reported on one
// line that names the file (and line), the object and the field, and nothing else is reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/content_check.h"
#include "tests/engine_data/content_fixture.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// A file of the case: its bytes, or with `link` set, a symbolic link to `bytes`; with `fifo`
// set, a named pipe.
struct FaultFile {
  // Relative to the content folder, like the paths in the reported lines.
  std::string path;
  std::string bytes;
  bool link = false;
  bool fifo = false;
};

struct FaultCase {
  const char* name;
  std::vector<FaultFile> files;
  // The lines of the check; a line ending in "..." need only start with the rest.
  std::vector<std::string> lines;
};

// Found by GoogleTest when it prints a parameter. Without it a failure could dump the bytes of a
// case, which for TooLarge means 16 MiB.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The target travels in the bytes field and is handed to the link as written, so a relative one is
// resolved from the link's own folder.
FaultFile LinkTo(std::string path, std::string target) { return {std::move(path), std::move(target), true, false}; }

// The brackets balance, so depth is the sole fault. The outer object counts as well: a depth of 70
// makes 71 levels, above the limit of 64.
std::string NestedArrays(int depth) { return "{\"objects\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// A static inside a function is built on first use, so the table is ready whenever the test
// registration below asks for it.
const std::vector<FaultCase>& FaultCases() {
  // Line numbers count newlines in the text: in SyntaxError the stray brace follows two of them,
  // hence ":3". In TooLarge the text around the padding is 32 bytes, so the size is 16 * 1048576 +
  // 32 = 16777248. A "-" stands where no object or field can be named. Control bytes in an id are
  // printed as escapes, so a report stays on one line.
  static const std::vector<FaultCase> cases = {
      {"SyntaxError", {{"scenes/S.json", "{\n\"objects\": [\n}"}}, {"scenes/S.json:3: -: -: not valid JSON: syntax error..."}},
      {"EmptyFile", {{"scenes/S.json", ""}}, {"scenes/S.json:1: -: -: not valid JSON: syntax error..."}},
      {"NotUtf8", {{"scenes/S.json", "{\"objects\": [{\"id\": \"\xff\"}]}"}},
       {"scenes/S.json:1: -: -: not valid JSON: syntax error..."}},
      {"KeyTwice", {{"scenes/S.json", "{\"objects\": [\n{\"id\": \"a\",\n \"id\": \"b\"}]}"}},
       {"scenes/S.json:3: -: -: key 'id' is written twice in one object"}},
      {"TooDeep", {{"scenes/S.json", NestedArrays(70)}}, {"scenes/S.json:1: -: -: nested deeper than 64 levels"}},
      {"TooLarge", {{"assets/Big.json", "{\"type\": \"ProbeData\", \"pad\": \"" + std::string(16u << 20, 'x') + "\"}"}},
       {"assets/Big.json: -: -: file is larger than 16 MiB (16777248 bytes)"}},
      {"UnknownComponent", {{"scenes/S.json", R"({"objects": [{"id": "x", "components": [{"type": "Wobbler"}]}]})"}},
       {"scenes/S.json: x: components[0]: unknown component type 'Wobbler'"}},
      {"UnknownField", {{"scenes/S.json", R"({"objects": [{"id": "x", "components": [{"type": "Probe", "cuont": 1}]}]})"}},
       {"scenes/S.json: x: Probe.cuont: unknown field of Probe"}},
      {"ControlBytesInAName",
       {{"scenes/S.json", R"({"objects": [{"id": "a\u0000\u001bb", "components": [{"type": "Wobbler"}]}]})"}},
       {"scenes/S.json: a\\u0000\\u001bb: components[0]: unknown component type 'Wobbler'",
        "scenes/S.json: a\\u0000\\u001bb: id: an id is letters, digits, '_', '-' or '.'"}},
      {"SceneMissingFromBuild", {{"build.json", R"({"scenes": ["scenes/Menu.json", "scenes/Gone.json"]})"}},
       {"build.json: build: scenes[1]: 'scenes/Gone.json': no such file"}},
      {"BuildPathClimbsOut", {{"build.json", R"({"scenes": ["scenes/Menu.json", "../Menu.json"]})"}},
       {"build.json: build: scenes[1]: expected a content path such as \"scenes/Intro.json\""}},
      {"PrefabLinkedOut", {LinkTo("prefabs/Out.json", "/etc/hostname")},
       {"prefabs/Out.json: -: -: path 'prefabs/Out.json' is a link that leads outside the content folder (to '/etc/hostname')"}},
      {"AssetLinkedToProc", {LinkTo("assets/P.json", "/proc/self/status")},
       {"assets/P.json: -: -: path 'assets/P.json' is a link that leads outside the content folder..."}},
      {"SceneLinkedToItself", {LinkTo("scenes/Self.json", "Self.json")},
       {"scenes/Self.json: -: -: path 'scenes/Self.json' is a path that cannot be resolved (Too many levels of symbolic links)"}},
      {"DanglingLink", {LinkTo("prefabs/Gone.json", "Nowhere.json")}, {"prefabs/Gone.json: -: -: no such file"}},
      {"NamedPipe", {{"scenes/Pipe.json", "", false, true}}, {"scenes/Pipe.json: -: -: not a regular file"}},
  };
  return cases;
}

class ContentFaults : public ContentTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Starts from a build and a menu scene that give no report, so each line found comes from the
  // files of the case. A case with its own build.json replaces this one.
  void SetUp() override {
    ContentTest::SetUp();
    folder.emplace("faults");
    folder->Write("build.json", R"({"scenes": ["scenes/Menu.json"]})");
    folder->Write("scenes/Menu.json", R"({"objects": []})");
  }
  void TearDown() override {
    folder.reset();
    ContentTest::TearDown();
  }
  std::optional<TempContent> folder;
};

TEST_P(ContentFaults, AreReportedOnceWhereTheyAre) {
  for (const FaultFile& f : GetParam().files) {
    if (f.link) {
      folder->Link(f.path, f.bytes);
    } else if (f.fifo) {
      // mkfifo does not create missing parent folders.
      folder->MakeFolder(fs::path(f.path).parent_path().string());
      // Nobody writes to this pipe, so a check that opened it for reading in the ordinary way,
      // before looking at its type, would block and hang the test.
      ASSERT_EQ(::mkfifo((folder->Root() / f.path).c_str(), 0600), 0);
    } else {
      folder->Write(f.path, f.bytes);
    }
  }
  ContentErrors errors;
  CheckContent(errors);
  const std::vector<std::string> lines = errors.Lines();
  const std::vector<std::string>& expected = GetParam().lines;
  // Has to stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& want = expected[i];
    // The length test keeps a bare "..." from becoming an empty prefix that matches any line.
    const bool prefix = want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0;
    if (prefix) {
      // substr cuts at the end of a short string, so a line shorter than the prefix fails the
      // comparison and does not throw.
      EXPECT_EQ(lines[i].substr(0, want.size() - 3), want.substr(0, want.size() - 3));
    } else {
      EXPECT_EQ(lines[i], want);
    }
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ContentFaults, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
