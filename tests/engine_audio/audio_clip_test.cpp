// Clips by resource path from content/Resources/, one at a time or a whole folder in name order.
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "tests/engine_audio/sound_bytes.h"

namespace tf::test {
namespace {

// Writes a small content tree before each test and captures the log. The lengths and places of the
// files are chosen so that a test can tell which file was loaded and why another was not.
class ClipFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("Resources/Music/b.wav", MakeWav({}));                       // 0.5 s
    // The last number sets the length, 88200 / 44100 = 2 s; the numbers are not added together,
    // which would give 3 s.
    content.Write("Resources/Music/a.ogg", MakeOgg(44100, {44100, 88200}));    // 2 s
    content.Write("Resources/Music/c.wav", MakeWav({.frames = 8000}));         // 1 s
    content.Write("Resources/Music/c.ogg", MakeOgg(22050, {11025}));           // 0.5 s, wins over c.wav
    // Has neither sound extension, so listing the folder must pass over it without logging
    // anything.
    content.Write("Resources/Music/notes.txt", "not a sound");
    // Can be loaded by its own path, but is not part of LoadAll("Music"), which does not go into
    // subfolders.
    content.Write("Resources/Music/Sub/d.ogg", MakeOgg(44100, {44100}));
    // The extension is right and the content is not, so the file is found and then fails when it
    // is read.
    content.Write("Resources/Broken/bad.ogg", "not a sound");
    content.Write("Resources/Broken/good.wav", MakeWav({}));
    // A readable sound outside Resources. "../secret" would lead to it, so that case fails because
    // of its path and not because the file is absent.
    content.Write("secret.wav", MakeWav({}));
  }
  TempContent content{"clips"};
  ScopedLogCapture log;
};

struct LoadCase {
  const char* path;
  const char* file;  // ending of the file it loads, or null when it loads nothing
  float seconds;
  // Must be set whenever `file` is null, since the test builds a std::string from it.
  const char* line;  // the log line, when one is due
};

class ClipLoad : public ClipFolder, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ClipLoad, FindsTheFileOrLogsThePath) {
  const LoadCase& c = GetParam();
  const auto clip = AudioClip::Load(c.path);
  if (c.file) {
    // ASSERT, because the lines below dereference the clip.
    ASSERT_TRUE(clip) << log->Texts().front();
    // Compares only the ending, so the test does not depend on where the temporary content folder
    // lies.
    EXPECT_TRUE(clip->FilePath().ends_with(c.file)) << clip->FilePath();
    EXPECT_FLOAT_EQ(clip->Length(), c.seconds);
    EXPECT_EQ(clip->ResourcePath(), c.path);
    EXPECT_TRUE(log->Lines().empty());
  } else {
    EXPECT_FALSE(clip);
    // Compares the whole log, so a second line would fail the test too.
    EXPECT_EQ(log->Texts(), std::vector<std::string>{c.line});
  }
}

// Music/c has two candidates, and its 0.5 s proves that the Ogg file was the one decoded.
// Music/Sub exists as a folder, but it is looked up as a clip and reported as not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipLoad,
    ::testing::Values(
        LoadCase{"Music/a", "Resources/Music/a.ogg", 2.f, nullptr},
        LoadCase{"Music/b", "Resources/Music/b.wav", 0.5f, nullptr},
        LoadCase{"Music/c", "Resources/Music/c.ogg", 0.5f, nullptr},
        LoadCase{"Music/Sub/d", "Resources/Music/Sub/d.ogg", 1.f, nullptr},
        LoadCase{"Music/missing", nullptr, 0.f,
                 "Audio clip not found: Resources/Music/missing.ogg or Resources/Music/missing.wav"},
        LoadCase{"Music/Sub", nullptr, 0.f, "Audio clip not found: Resources/Music/Sub.ogg or Resources/Music/Sub.wav"},
        LoadCase{"Broken/bad", nullptr, 0.f, "Audio clip Resources/Broken/bad.ogg: neither a WAV nor an Ogg Vorbis file"},
        LoadCase{"../secret", nullptr, 0.f, "Audio clip '../secret': not a resource path"},
        LoadCase{"Music/../../secret", nullptr, 0.f, "Audio clip 'Music/../../secret': not a resource path"},
        LoadCase{"/etc/passwd", nullptr, 0.f, "Audio clip '/etc/passwd': not a resource path"},
        LoadCase{"", nullptr, 0.f, "Audio clip '': not a resource path"}));

// b.wav is written before a.ogg, so the expected order is not that of creation. The two files
// named c give a single entry.
TEST_F(ClipFolder, LoadAllListsAFolderInNameOrder) {
  const auto clips = AudioClip::LoadAll("Music");
  std::vector<std::string> names;
  for (const auto& c : clips) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  // Stops the test here if the count is wrong, before clips[2] is read.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_TRUE(clips[2]->FilePath().ends_with("c.ogg"));  // as Load("Music/c") would choose
  EXPECT_EQ(clips[1]->ResourcePath(), "Music/b");
  EXPECT_TRUE(log->Lines().empty());
}

// An unreadable file costs its own entry and one log line; the rest of the folder still loads.
TEST_F(ClipFolder, LoadAllLeavesOutWhatItCannotRead) {
  const auto clips = AudioClip::LoadAll("Broken");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->Name(), "good");
  EXPECT_EQ(log->Texts(),
            std::vector<std::string>{"Audio clip Resources/Broken/bad.ogg: neither a WAV nor an Ogg Vorbis file"});
}

TEST_F(ClipFolder, LoadAllOfAMissingOrForbiddenFolderIsEmptyAndLogged) {
  struct Case {
    const char* folder;
    const char* line;
  };
  for (const Case& c : {Case{"Nope", "Audio folder not found: Resources/Nope"},
                        Case{"../..", "Audio folder '../..': not a resource path"}}) {
    // The capture lasts for the whole test, so without this the second case would also find the
    // first one's line.
    log->Clear();
    EXPECT_TRUE(AudioClip::LoadAll(c.folder).empty()) << c.folder;
    EXPECT_EQ(log->Texts(), std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace tf::test
