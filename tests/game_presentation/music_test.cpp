// The run's music: the shuffled list played in its order and started over with one log line,
// silent mode, the stop flag, the fade from silence after a fade-out, one manager per run, and
// a list that is empty or names a missing song.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/singleton_slot.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/presentation/music_manager.h"
#include "game/presentation/sound_cues.h"
#include "game/presentation/sound_settings.h"
#include "tests/engine_audio/sound_bytes.h"
#include "tests/support/temp_content.h"

namespace tf::test {
namespace {

constexpr int kSongFrames = 30;  // each song is 0.5 s: 30 frames at 1/60 s

class Music : public ::testing::Test {
 protected:
  Music() {
    for (const char* name : {"A", "B", "C"}) content.Write(std::string("Resources/Music/") + name + ".wav", MakeWav({}));
    auto backend = std::make_unique<NullAudioBackend>();
    null = backend.get();
    Audio::SetBackend(std::move(backend));
    SingletonSlots::ReleaseAll();
  }
  ~Music() override {
    SingletonSlots::ReleaseAll();
    Audio::SetBackend(nullptr);
    Audio::SetEffectsVolume(1.f);
  }
  NullAudioBackend* null = nullptr;

  MusicManager& MakeManager(std::vector<std::string> songs, const char* name = "Music") {
    world.SuspendAwake();  // fields first, then wake, as a scene file does it
    Object& o = world.CreateObject(name);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.volume = 0.f;
    MusicManager& m = o.AddComponent<MusicManager>();
    m.MusicClips = std::move(songs);
    world.ResumeAwake();
    return m;
  }
  static AudioSource& SourceOf(MusicManager& m) { return *m.GetObject().GetComponent<AudioSource>(); }
  static std::string Playing(MusicManager& m) {
    AudioSource& s = SourceOf(m);
    return s.clip && s.IsPlaying() ? s.clip->Name() : std::string();
  }
  // The songs that start over this many frames, in order.
  std::vector<std::string> SongsOver(MusicManager& m, int frames) {
    std::vector<std::string> started;
    AudioVoice last = SourceOf(m).CurrentVoice();
    if (last) started.push_back(Playing(m));
    for (int i = 0; i < frames; ++i) {
      world.Step(1.f / 60.f);
      const AudioVoice now = SourceOf(m).CurrentVoice();
      if (now && !(now == last)) started.push_back(Playing(m));
      last = now;
    }
    return started;
  }

  TempContent content{"music"};
  ScopedLogCapture log;
  World world;
};

TEST_F(Music, TheShuffledListPlaysInItsOrderAndStartsOverWithOneLine) {
  MusicManager& m = MakeManager({"A", "B", "C"});
  const std::vector<std::string> order = m.MusicClips;  // shuffled on creation
  ASSERT_EQ(order.size(), 3u);
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "C"}));
  world.Step(1.f / 60.f);  // Start plays the first
  const std::vector<std::string> played = SongsOver(m, 6 * kSongFrames - 5);
  std::vector<std::string> expected = order;
  expected.insert(expected.end(), order.begin(), order.end());
  EXPECT_EQ(played, expected);
  const std::vector<std::string> lines = log->Texts();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("No more songs to play, starting at first: ", 0) == 0; }),
            1);
}

TEST_F(Music, ShuffleKeepsEveryNameAndEmptiesTheInput) {
  std::vector<std::string> input{"A", "B", "C", "D"};
  std::vector<std::string> out = MusicManager::ShuffleList(input);
  EXPECT_TRUE(input.empty());
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(Music, SilentModeMutesAndHoldsTheListUntilItIsCleared) {
  MusicManager& m = MakeManager({"A", "B", "C"});
  world.Step(1.f / 60.f);
  const std::string first = Playing(m);
  m.silentMode = true;
  world.Step(1.f / 60.f);
  EXPECT_TRUE(SourceOf(m).mute);
  EXPECT_EQ(Playing(m), first);  // goes on, muted
  for (int i = 0; i < 2 * kSongFrames; ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(Playing(m), "");  // it ended; nothing new started
  m.silentMode = false;
  world.Step(1.f / 60.f);
  EXPECT_FALSE(SourceOf(m).mute);
  EXPECT_EQ(Playing(m), m.MusicClips[1]);  // on the same frame
}

TEST_F(Music, TheStopFlagAdvancesASongAFrameUnlessSilentToo) {
  MusicManager& m = MakeManager({"A", "B", "C"});
  world.Step(1.f / 60.f);
  m.stopMusic = true;
  EXPECT_EQ(SongsOver(m, 3).size(), 4u);  // the first, then one more every frame
  m.silentMode = true;
  world.Step(1.f / 60.f);
  world.Step(1.f / 60.f);
  EXPECT_EQ(Playing(m), "");
  EXPECT_EQ(SourceOf(m).clip, nullptr);
}

TEST_F(Music, AfterAFadeOutTheNextSongFadesUpFromSilence) {
  MusicManager& m = MakeManager({"A", "B", "C"});
  world.Step(1.f / 60.f);
  for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f);
  EXPECT_GT(SourceOf(m).volume, 0.f);
  m.FadeOutSong(0.05f);
  for (int i = 0; i < 6; ++i) world.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(SourceOf(m).volume, 0.f);
  for (int i = 0; i < kSongFrames; ++i) world.Step(1.f / 60.f);  // the next song began
  const float early = SourceOf(m).volume;
  EXPECT_LT(early, 0.15f * 0.2f);
  for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f);
  EXPECT_GT(SourceOf(m).volume, early);
}

TEST_F(Music, ALaterManagerDestroysItselfAndTheFirstPlaysOn) {
  MusicManager& first = MakeManager({"A", "B", "C"}, "First");
  world.Step(1.f / 60.f);
  MakeManager({"A"}, "Second");
  world.Step(1.f / 60.f);
  EXPECT_EQ(MusicManager::Instance(), &first);
  EXPECT_EQ(world.Find("Second"), nullptr);
  EXPECT_TRUE(first.GetObject().SurvivesSceneLoad());
}

TEST_F(Music, AnEmptyListPlaysNothingAndAMissingSongIsPassedOver) {
  MusicManager& empty = MakeManager({}, "Empty");
  world.Step(1.f / 60.f);
  world.Step(1.f / 60.f);
  EXPECT_EQ(Playing(empty), "");
  world.Destroy(empty.GetObject());
  world.Step(1.f / 60.f);
  SingletonSlots::ReleaseAll();

  MusicManager& m = MakeManager({"A", "Missing"}, "Gappy");
  world.Step(1.f / 60.f);
  const std::vector<std::string> played = SongsOver(m, 3 * kSongFrames);
  for (const std::string& song : played) EXPECT_EQ(song, "A");
  EXPECT_GE(played.size(), 2u);
}

// The pause menu's sound controls: the music's silent mode and the effects volume, both kept in
// the store and applied at the next start; music is not scaled with the effects.
TEST_F(Music, TheSoundControlsSwitchTheMusicAndScaleOnlyTheEffects) {
  Store::SetCurrent(std::make_unique<MemoryStore>());
  MusicManager& m = MakeManager({"A", "B", "C"});
  SourceOf(m).music = true;
  world.SuspendAwake();
  AudioSource& effect = world.CreateObject("Crackle").AddComponent<AudioSource>();
  effect.clip = AudioClip::Load("Music/A");
  effect.loop = true;
  Object& pause = world.CreateObject("Pause");
  SoundSettings& settings = pause.AddComponent<SoundSettings>();
  Text& musicLabel = world.CreateObject("MusicLabel", &pause).AddComponent<Text>();
  Text& effectsLabel = world.CreateObject("EffectsLabel", &pause).AddComponent<Text>();
  settings.musicLabel.Reset(&musicLabel);
  settings.effectsLabel.Reset(&effectsLabel);
  world.ResumeAwake();
  for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(musicLabel.text, "Music: on");
  EXPECT_EQ(effectsLabel.text, "Sound: 100%");
  const float musicVolume = null->Inspect(SourceOf(m).CurrentVoice())->volume;

  settings.CycleEffectsVolume();
  world.Step(1.f / 60.f);
  EXPECT_EQ(effectsLabel.text, "Sound: 50%");
  EXPECT_FLOAT_EQ(null->Inspect(effect.CurrentVoice())->volume, 0.5f);
  EXPECT_NEAR(null->Inspect(SourceOf(m).CurrentVoice())->volume, musicVolume, 0.01f);  // the fade goes on, unscaled
  settings.ToggleMusic();
  world.Step(1.f / 60.f);
  EXPECT_TRUE(m.silentMode);
  EXPECT_TRUE(SourceOf(m).mute);
  EXPECT_EQ(musicLabel.text, "Music: off");
  EXPECT_TRUE(Store::Current().GetBool(SoundSettings::MUSIC_OFF_KEY));
  EXPECT_FLOAT_EQ(Store::Current().GetFloat(SoundSettings::EFFECTS_VOLUME_KEY), 0.5f);

  Audio::SetEffectsVolume(1.f);  // a new run: the stored settings come back with the control
  m.silentMode = false;
  world.CreateObject("NextPause").AddComponent<SoundSettings>();
  world.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.5f);
  EXPECT_TRUE(m.silentMode);
  Store::SetCurrent(nullptr);
}

// A cue plays its clip once per call, each as a voice of its own, at the cue volume scaled by
// the effects volume; a missing cue is logged once and plays nothing.
TEST_F(Music, ASoundCuePlaysItsClipOncePerCall) {
  content.Write("Resources/Sounds/step.wav", MakeWav({}));
  SoundCues& cues = world.CreateObject("Cues").AddComponent<SoundCues>();
  cues.volume = 0.5f;
  Audio::SetEffectsVolume(0.5f);
  cues.PlaySound("step");
  const AudioVoice first = cues.LastVoice();
  cues.PlaySound("step");
  const AudioVoice second = cues.LastVoice();
  ASSERT_TRUE(null->Inspect(first) && null->Inspect(second));
  EXPECT_FALSE(first == second);
  EXPECT_FLOAT_EQ(null->Inspect(second)->volume, 0.25f);
  cues.PlaySound("nothing");
  EXPECT_FALSE(cues.LastVoice());
  cues.PlaySound("nothing");
  const std::vector<std::string> lines = log->Texts();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Sounds/nothing") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace tf::test
