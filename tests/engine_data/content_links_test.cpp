// Symbolic links in the content folder: a link to a file inside may stay, a link out is refused
// by the loader and reported by the check, each under the link's own content path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/data/content_check.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "tests/engine_data/content_fixture.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLinkedScene = R"({"objects": [{"id": "c", "prefab": "Crate"}]})";
constexpr const char* kLinkedCrate = R"({"name": "Crate", "components": [{"type": "Probe", "count": 2}]})";

class ContentLinks : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    folder.emplace("links");
    outside = folder->Root().string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/Crate.json") << kLinkedCrate;
    std::ofstream(outside + "/Scene.json") << kLinkedScene;
    folder->Write("build.json", R"({"scenes": ["scenes/Menu.json"]})");
    folder->Write("scenes/Menu.json", kLinkedScene);
    folder->Write("prefabs/Crate.json", kLinkedCrate);
  }
  void TearDown() override {
    folder.reset();
    std::error_code ec;
    fs::remove_all(outside, ec);
    ContentTest::TearDown();
  }
  std::vector<std::string> Check() {
    ContentErrors errors;
    CheckContent(errors);
    return errors.Lines();
  }
  std::optional<TempContent> folder;
  std::string outside;
};

// Each broken link is reported once, under the path where it lies.
struct BadLink {
  const char* name;
  const char* path;    // content path of the link
  const char* target;  // "@" stands for the folder outside the content folder
  const char* reason;  // a part of the message
};

void PrintTo(const BadLink& c, std::ostream* os) { *os << c.name; }

class BadLinkCheck : public ContentLinks, public ::testing::WithParamInterface<BadLink> {};

TEST_P(BadLinkCheck, IsReportedUnderItsOwnPath) {
  const BadLink& c = GetParam();
  std::string target = c.target;
  if (target.front() == '@') target = outside + target.substr(1);
  folder->Link(c.path, target);
  const std::vector<std::string> lines = Check();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind(std::string(c.path) + ": -: -: path '" + c.path + "' is ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Links, BadLinkCheck,
    ::testing::Values(BadLink{"PrefabOut", "prefabs/Out.json", "@/Crate.json", "leads outside the content folder"},
                      BadLink{"SceneOut", "scenes/Out.json", "@/Scene.json", "leads outside the content folder"},
                      BadLink{"AssetToProc", "assets/Status.json", "/proc/self/status", "leads outside the content folder"},
                      BadLink{"SelfLink", "prefabs/Self.json", "Self.json", "cannot be resolved"},
                      BadLink{"FolderOut", "prefabs/shared", "@", "leads outside the content folder"},
                      BadLink{"TopFolderOut", "assets", "@", "leads outside the content folder"}),
    [](const ::testing::TestParamInfo<BadLink>& info) { return std::string(info.param.name); });

TEST_F(ContentLinks, LinksThatStayInsideAreCheckedUnderTheirOwnPaths) {
  // A prefab linked to a file with a short path, one linked into another folder, a linked
  // sub-folder with a link back up in it.
  folder->Write("Short.json", kLinkedCrate);
  folder->Link("prefabs/Short.json", "../Short.json");
  folder->Write("kept/Level1.json", R"({"name": "Level1", "components": [{"type": "Probe", "cuont": 1}]})");
  folder->Link("prefabs/Level1.json", "../kept/Level1.json");
  folder->Write("shared/Barrel.json", R"({"name": "Barrel", "components": [{"type": "Probe", "mode": "FAST"}]})");
  folder->Link("prefabs/shared", "../shared");
  folder->Link("shared/loop", "..");  // walked once only
  const std::vector<std::string> expected = {
      "prefabs/Level1.json: Level1: Probe.cuont: unknown field of Probe",
      "prefabs/shared/Barrel.json: Barrel: Probe.mode: 'FAST' is not one of IDLE, RUNNING, DONE",
  };
  EXPECT_EQ(Check(), expected);
}

TEST_F(ContentLinks, TheLoaderRefusesAFileLinkedFromOutside) {
  folder->Link("scenes/Out.json", outside + "/Scene.json");
  folder->Link("prefabs/Far.json", outside + "/Crate.json");
  folder->Write("scenes/UsesFar.json", R"({"objects": [{"id": "f", "prefab": "Far"}]})");
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  EXPECT_FALSE(scenes.LoadFileNow("scenes/Out.json"));
  EXPECT_FALSE(scenes.LoadFileNow("scenes/UsesFar.json"));
  EXPECT_TRUE(scenes.LoadFileNow("scenes/Menu.json"));
  const auto texts = log->Texts();
  const auto mentions = [&](const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.find(part) != std::string::npos && t.find("leads outside the content folder") != std::string::npos;
    });
  };
  EXPECT_TRUE(mentions("scenes/Out.json")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(mentions("prefabs/Far.json")) << ::testing::PrintToString(texts);
}

}  // namespace
}  // namespace tf::test
