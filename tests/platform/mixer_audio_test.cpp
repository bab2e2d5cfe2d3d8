// Sound through SDL2_mixer, on SDL's "dummy" audio driver so that no sound card is needed:
// voices, their clocks, their switches, and the silent fallback when no device opens.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/audio/mixer_audio_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "temp_path.h"

namespace tf::platform::test {
namespace {

namespace fs = std::filesystem;

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A quiet mono 16-bit tone of this many seconds.
fs::path WriteWav(const char* name, double seconds) {
  const uint32_t rate = 22050, frames = uint32_t(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) Put(data, uint32_t(int16_t((i % 50) * 40)) & 0xFFFF, 2);
  std::string wav = "RIFF";
  Put(wav, uint32_t(36 + data.size()), 4);
  wav += "WAVEfmt ";
  Put(wav, 16, 4);
  Put(wav, 1, 2);
  Put(wav, 1, 2);
  Put(wav, rate, 4);
  Put(wav, rate * 2, 4);
  Put(wav, 2, 2);
  Put(wav, 16, 2);
  wav += "data";
  Put(wav, uint32_t(data.size()), 4);
  wav += data;
  const fs::path path = TempPath(std::string("sound-") + name + ".wav");
  std::ofstream(path, std::ios::binary) << wav;
  return path;
}

// A clip that the game's clock takes for half a second, while the sound in the file lasts a
// minute: the dummy device plays in real time, and on a busy machine a real half second could
// end a voice before the test has looked at it.
AudioClip HalfSecondClip() {
  const fs::path path = WriteWav("minute", 60.0);
  return AudioClip("Test/half", path.string(), AudioFileInfo{AudioFileFormat::Wav, 1, 22050, 22050 / 2});
}

class MixerSound : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string whyNot;
    mixer = MixerAudioBackend::Open(whyNot);
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver does not open here: " << whyNot;
  }
  void TearDown() override {
    mixer.reset();  // closes the files it played first
    unsetenv("SDL_AUDIODRIVER");
    std::error_code ec;
    fs::remove(half.FilePath(), ec);
  }
  std::unique_ptr<MixerAudioBackend> mixer;
  AudioClip half = HalfSecondClip();
};

TEST_F(MixerSound, VoicePlaysUntilStoppedAndItsIdIsNeverHandedOutAgain) {
  const AudioVoice a = mixer->Play(half, {});
  ASSERT_TRUE(a);
  EXPECT_TRUE(mixer->IsPlaying(a));
  mixer->Stop(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  const AudioVoice b = mixer->Play(half, {});
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  EXPECT_FALSE(mixer->IsPlaying(a)) << "the old id does not reach the new voice";
  mixer->SetVolume(a, 0.1f);  // a stale id changes nothing
  EXPECT_EQ(Mix_Volume(int(b.slot), -1), MIX_MAX_VOLUME);
  EXPECT_FLOAT_EQ(mixer->ClipLength(half), 0.5f);
}

TEST_F(MixerSound, ClockEndsAClipAtItsLengthAndWrapsALoopedOne) {
  const AudioVoice once = mixer->Play(half, {});
  AudioPlayParams looped;
  looped.loop = true;
  const AudioVoice loop = mixer->Play(half, looped);
  for (int i = 0; i < 24; ++i) mixer->Update(1.f / 60.f);
  EXPECT_NEAR(mixer->GetTime(once), 0.4f, 1e-3f);
  for (int i = 0; i < 12; ++i) mixer->Update(1.f / 60.f);
  EXPECT_FALSE(mixer->IsPlaying(once));
  EXPECT_FLOAT_EQ(mixer->GetTime(once), 0.f);
  EXPECT_TRUE(mixer->IsPlaying(loop));
  EXPECT_NEAR(mixer->GetTime(loop), 0.1f, 1e-3f);
  mixer->SetLoop(loop, false);
  for (int i = 0; i < 30; ++i) mixer->Update(1.f / 60.f);
  EXPECT_FALSE(mixer->IsPlaying(loop));
}

// A song (a clip under "Music/") streams in a slot of its own beside the channels: effects play
// on, and the next song takes the place of the last.
TEST_F(MixerSound, MusicStreamsOneSongAtATimeBesideTheEffects) {
  const AudioClip song("Music/half", half.FilePath(), half.Info());
  const AudioVoice first = mixer->Play(song, {});
  ASSERT_TRUE(first);
  EXPECT_EQ(int(first.slot), MixerAudioBackend::kMusicSlot);
  EXPECT_TRUE(Mix_PlayingMusic());
  const AudioVoice effect = mixer->Play(half, {});
  ASSERT_TRUE(effect);
  EXPECT_LT(int(effect.slot), MixerAudioBackend::kChannels);
  mixer->SetVolume(first, 0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  const AudioVoice second = mixer->Play(song, {});
  EXPECT_FALSE(mixer->IsPlaying(first));
  EXPECT_TRUE(mixer->IsPlaying(second));
  EXPECT_TRUE(mixer->IsPlaying(effect));
  for (int i = 0; i < 36; ++i) mixer->Update(1.f / 60.f);  // the clock ends it at its length
  EXPECT_FALSE(mixer->IsPlaying(second));
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerSound, VolumeMuteAndPauseReachTheMixer) {
  AudioPlayParams params;
  params.volume = 0.5f;
  const AudioVoice v = mixer->Play(half, params);
  ASSERT_TRUE(v);
  const int ch = int(v.slot);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  mixer->SetMute(v, true);
  EXPECT_EQ(Mix_Volume(ch, -1), 0);
  mixer->SetMute(v, false);
  mixer->SetVolume(v, 1.f);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);
  mixer->SetPaused(v, true);
  EXPECT_FALSE(mixer->IsPlaying(v));
  EXPECT_EQ(Mix_Paused(ch), 1);
  mixer->Update(1.f);  // a paused voice keeps its place
  EXPECT_FLOAT_EQ(mixer->GetTime(v), 0.f);
  mixer->SetPaused(v, false);
  EXPECT_TRUE(mixer->IsPlaying(v));
}

TEST_F(MixerSound, UnreadableClipPlaysNothingAndSaysSoOnce) {
  const fs::path bad = TempPath("sound-bad.wav");
  std::ofstream(bad) << "RIFF nonsense";
  const AudioClip clip("Test/bad", bad.string(), AudioFileInfo{AudioFileFormat::Wav, 1, 8000, 800});
  ScopedLogCapture log;
  EXPECT_FALSE(mixer->Play(clip, {}));
  EXPECT_FALSE(mixer->Play(clip, {}));
  fs::remove(bad);
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_NE(log->Lines()[0].text.find("'Test/bad'"), std::string::npos) << log->Lines()[0].text;
}

TEST_F(MixerSound, EveryChannelBusyGivesNoVoiceRatherThanStealingOne) {
  std::vector<AudioVoice> voices;
  for (int i = 0; i < MixerAudioBackend::kChannels; ++i) voices.push_back(mixer->Play(half, {}));
  for (const AudioVoice& v : voices) EXPECT_TRUE(v);
  EXPECT_FALSE(mixer->Play(half, {}));
  for (const AudioVoice& v : voices) EXPECT_TRUE(mixer->IsPlaying(v));
}

TEST(SoundFallback, NoDeviceLeavesTheSilentBackendWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ScopedLogCapture log;
  EXPECT_FALSE(InstallMixerAudio());
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(&Audio::Backend()), nullptr);
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_NE(log->Lines()[0].text.find("no audio device"), std::string::npos) << log->Lines()[0].text;
}

}  // namespace
}  // namespace tf::platform::test
#endif
