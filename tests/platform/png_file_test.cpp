// Pictures on disk: what is written reads back the same, and bad files say what is wrong.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/image/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "temp_path.h"

namespace tf::platform::test {
namespace {

namespace fs = std::filesystem;

// Writes and reads PNG pictures as real files at temporary paths. Each test builds its paths with
// TempFile, puts pictures or decoys there, checks what the reader or writer returned, then deletes
// what it made. Refusals come back as false with the path in the error string, which is why the
// tests search that text for it.
fs::path TempFile(const char* name) { return TempPath(std::string("png-") + name); }

TEST(PngFiles, WrittenPictureReadsBackPixelForPixel) {
  RgbaImage image;
  image.width = 7;
  image.height = 3;
  for (int i = 0; i < image.width * image.height; ++i) {
    // The products stay inside a byte (i ends at 20, so 20 * 11 = 220), and no two pixels are
    // alike, so swapped rows, columns or channels would fail the comparison.
    image.pixels.insert(image.pixels.end(), {uint8_t(i * 11), uint8_t(255 - i), uint8_t(i * 3), 255});
  }
  const fs::path path = TempFile("roundtrip.png");
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), image, error)) << error;
  RgbaImage back;
  ASSERT_TRUE(ReadPng(path.string(), back, error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, image.pixels);
  fs::remove(path);
}

TEST(PngFiles, ProblemsNameTheFileAndLeaveNothingHalfRead) {
  const fs::path notPng = TempFile("not.png");
  std::ofstream(notPng) << "this is text, not a picture";
  const fs::path cut = TempFile("cut.png");
  {
    RgbaImage image{4, 4, std::vector<uint8_t>(64, 200)};
    std::string error;
    ASSERT_TRUE(WritePng(cut.string(), image, error));
    // A PNG ends with a 12-byte IEND chunk, so losing 20 bytes also cuts 8 bytes into the chunk
    // before it.
    fs::resize_file(cut, fs::file_size(cut) - 20);
  }
  for (const fs::path& p : {notPng, cut, TempFile("missing.png")}) {
    RgbaImage out;
    std::string error;
    EXPECT_FALSE(ReadPng(p.string(), out, error));
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    EXPECT_TRUE(out.pixels.empty());
  }
  std::string error;
  EXPECT_FALSE(WritePng((TempFile("no-such-folder") / "x.png").string(), RgbaImage{1, 1, {0, 0, 0, 255}}, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos);
  EXPECT_FALSE(WritePng(TempFile("empty.png").string(), RgbaImage{}, error));
  fs::remove(notPng);
  fs::remove(cut);
}

// Someone who may write in the folder of a picture cannot make the writer overwrite another file.
TEST(PngFiles, NeverFollowAnotherFilesLinkNorReplaceWhatIsNotAFile) {
  const RgbaImage image{2, 2, std::vector<uint8_t>(16, 90)};
  const fs::path target = TempFile("precious.txt");
  std::ofstream(target) << "keep me";
  const fs::path link = TempFile("link.png");
  fs::create_symlink(target, link);
  const fs::path fifo = TempFile("fifo.png");
  // Opening a FIFO for writing normally blocks until someone reads it, so a writer that opened the
  // path without looking would hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& p : {link, fifo}) {
    std::string error;
    EXPECT_FALSE(WritePng(p.string(), image, error)) << p;
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
  }
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  fs::remove(link);
  fs::remove(fifo);
  fs::remove(target);
}

TEST(PngFiles, AFreeNameSkipsEveryNameTaken) {
  const RgbaImage image{2, 2, std::vector<uint8_t>(16, 90)};
  const std::string stem = TempFile("window").string();
  std::ofstream(stem + "-1.png") << "an earlier picture";
  // This link points to nothing. fs::exists follows links and would call the name free, yet
  // writing there would create elsewhere.png, so the name has to count as taken.
  fs::create_symlink(TempFile("elsewhere.png"), stem + "-2.png");
  std::string error;
  const auto written = WritePngUnderFreeName(stem, image, error);
  ASSERT_TRUE(written.has_value()) << error;
  EXPECT_EQ(*written, stem + "-3.png");
  RgbaImage back;
  EXPECT_TRUE(ReadPng(*written, back, error)) << error;
  std::ifstream in(stem + "-1.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier picture");
  EXPECT_FALSE(fs::exists(TempFile("elsewhere.png")));
  for (const char* n : {"-1.png", "-2.png", "-3.png"}) fs::remove(stem + n);
}

}  // namespace
}  // namespace tf::platform::test
#endif
