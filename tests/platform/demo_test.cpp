// The demo of a machine without a display: every scene of the build played (through its
// solution when it has one) and drawn offscreen, a picture of each one's last frame written,
// and a broken solution reported without losing the pictures of the others.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/desktop/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

#include "engine/core/content_path.h"
#include "engine/data/project.h"
#include "platform/image/png_file.h"
#include "scene_fixture.h"
#include "temp_path.h"

namespace tf::platform::test {
namespace {

namespace fs = std::filesystem;

class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!Pictures::Get(whyNot)) GTEST_SKIP() << "no OpenGL here: " << whyNot;
    _previousRoot = ContentRoot();
    SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/tests/platform/content");
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors));
    folder = TempPath("demo");
    fs::remove_all(folder);
  }
  void TearDown() override {
    if (!_previousRoot.empty()) SetContentRoot(_previousRoot);
    fs::remove_all(folder);
  }
  RgbaImage Read(const char* name) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng((folder / name).string(), image, error)) << error;
    return image;
  }

  fs::path folder;

 private:
  std::string _previousRoot;
};

TEST_F(Demo, PlaysEveryScenePicturesItsLastFrameAndReportsTheBrokenSolution) {
  DemoOptions options;
  options.outputFolder = folder.string();
  options.width = 90;
  options.height = 160;
  options.idleSeconds = 0.1;
  testing::internal::CaptureStderr();
  const int status = RunDemo(options);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1) << "one solution does not run";
  EXPECT_NE(errors.find("Broken.txt:2"), std::string::npos) << errors;
  const RgbaImage still = Read("00-Still.png"), played = Read("01-Played.png"), broken = Read("02-Broken.png");
  ASSERT_EQ(still.width, 90);
  EXPECT_TRUE(Near(PixelAt(still, 20, 80), {0.9f, 0.1f, 0.1f, 1}, 60)) << "shown idle: the red block close up";
  EXPECT_TRUE(Near(PixelAt(played, 45, 80), {0.1f, 0.1f, 0.9f, 1}, 60));
  EXPECT_FALSE(Near(PixelAt(played, 20, 80), {0.1f, 0.1f, 0.9f, 1}, 60)) << "its solution drew the camera back";
  EXPECT_TRUE(Near(PixelAt(broken, 20, 80), {0.1f, 0.1f, 0.9f, 1}, 60))
      << "pictured anyway, as far as it got, and not replaced by the load the scene before asked for";
}

// Where drawing cannot keep up with the clock the demo leaves frames undrawn, never unplayed:
// its pictures are the same bytes as when it draws every frame (the sparks fly on either way).
TEST_F(Demo, BehindTheClockItDrawsFewerFramesButTheSamePictures) {
  const auto play = [&](const fs::path& into, std::function<double()> clock) {
    DemoOptions options;
    options.outputFolder = into.string();
    options.width = 90;
    options.height = 160;
    options.idleSeconds = 0.2;
    options.clock = std::move(clock);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunDemo(options);
    testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  };
  // A clock that stands still: every frame is on time. One that leaps ahead: none is.
  const std::string onTime = play(folder, [] { return 0.0; });
  double leaping = 0.0;
  const fs::path late = TempPath("demo-late");
  fs::remove_all(late);
  const std::string behind = play(late, [&] { return leaping += 10.0; });

  const std::regex counts(R"((\d+) of (\d+) frames drawn)");
  const auto drawn = [&](const std::string& out) {
    std::vector<std::pair<int, int>> scenes;
    for (std::sregex_iterator m(out.begin(), out.end(), counts), end; m != end; ++m) {
      scenes.emplace_back(std::stoi((*m)[1]), std::stoi((*m)[2]));
    }
    return scenes;
  };
  const auto all = drawn(onTime), none = drawn(behind);
  ASSERT_EQ(all.size(), 4u) << onTime;
  ASSERT_EQ(none.size(), 4u) << behind;
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_GT(all[i].second, 0) << onTime;
    EXPECT_EQ(all[i].first, all[i].second) << onTime;
    EXPECT_EQ(none[i], std::make_pair(0, all[i].second)) << behind;
  }
  for (const char* name : {"00-Still.png", "01-Played.png", "02-Broken.png", "03-Sparks.png"}) {
    std::ifstream a(folder / name, std::ios::binary), b(late / name, std::ios::binary);
    const std::string bytesA{std::istreambuf_iterator<char>(a), {}}, bytesB{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(bytesA.empty()) << name;
    EXPECT_TRUE(bytesA == bytesB) << name << " differs when no frame before it was drawn";
  }
  const RgbaImage sparks = Read("03-Sparks.png");
  EXPECT_TRUE(Near(PixelAt(sparks, 45, 80), {1.f, 0.f, 1.f, 1}, 90)) << "the sparks are in the picture";
  fs::remove_all(late);
}

// Without a folder named, the pictures go to a new folder of this user's alone: one that someone
// else made beforehand (with a link planted in it) is never written into.
TEST_F(Demo, WithoutAFolderItWritesIntoANewPrivateOne) {
  const fs::path shared = fs::temp_directory_path() / "tilefall-demo";
  std::error_code ec;
  const bool plant = !fs::exists(shared, ec);
  if (plant) {
    fs::create_directories(shared, ec);
    fs::create_symlink(TempPath("planted-target"), shared / "00-Still.png", ec);
  }
  DemoOptions options;
  options.width = 45;
  options.height = 80;
  options.idleSeconds = 0.05;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunDemo(options);
  testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string lead = "are in ";
  const size_t at = out.find(lead);
  ASSERT_NE(at, std::string::npos) << out;
  const fs::path made = out.substr(at + lead.size(), out.find('\n', at) - at - lead.size());
  EXPECT_NE(made, shared);
  EXPECT_EQ(made.parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_regular_file(made / "00-Still.png"));
  EXPECT_FALSE(fs::exists(TempPath("planted-target")));
  fs::remove_all(made, ec);
  if (plant) fs::remove_all(shared, ec);
}

TEST_F(Demo, FolderThatCannotBeMadeIsAnErrorNamingIt) {
  const fs::path file = TempPath("demo-file");
  std::ofstream(file) << "a file where the folder should go";
  DemoOptions options;
  options.outputFolder = (file / "pictures").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunDemo(options), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(options.outputFolder), std::string::npos);
  fs::remove(file);
}

}  // namespace
}  // namespace tf::platform::test
#endif
