// AudioSource on the null backend: a clip plays for its length in unscaled time, loops wrap,
// settings reach the voice, and a source without a clip plays nothing.
#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine_audio/sound_bytes.h"

namespace tf::test {
namespace {

// Gives each test its own content folder, world and null backend. The destructor's body runs
// before the members are destroyed, so the backend is replaced while the world and its sources
// still exist.
class AudioScene : public ::testing::Test {
 protected:
  // The lengths follow from the makers: 4000 frames at 8000 Hz are 0.5 s, and a last granule of
  // 16000 at 8000 Hz is 2 s. Tests choose the long clip when the sound must not end on its own.
  AudioScene() {
    content.Write("Resources/Music/half.wav", MakeWav({}));           // 0.5 s
    content.Write("Resources/Sfx/fire.ogg", MakeOgg(8000, {16000}));  // 2 s
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer has to be taken before the move empties the unique_ptr. It serves only for
    // looking into voices while this backend is the one installed.
    null = backend.get();
    Audio::SetBackend(std::move(backend));
  }
  ~AudioScene() override { Audio::SetBackend(nullptr); }

  // AddComponent wakes a component at once unless waking is suspended, and it would then see
  // neither the clip nor playOnAwake. A null name means no clip; the world owns the returned
  // source.
  AudioSource& MakeSource(const char* clip, bool playOnAwake = false) {
    world.SuspendAwake();  // fields first, then wake, as a scene file does it
    AudioSource& s = world.CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = clip ? AudioClip::Load(clip) : nullptr;
    s.playOnAwake = playOnAwake;
    world.ResumeAwake();
    return s;
  }
  NullAudioBackend::VoiceState Voice(const AudioSource& s) const {
    const auto v = null->Inspect(s.CurrentVoice());
    // Records the failure without ending the test; the default state returned below keeps the
    // caller from reading an empty optional.
    if (!v) ADD_FAILURE() << "no live voice for " << s.GetObject().Name();
    return v.value_or(NullAudioBackend::VoiceState{});
  }

  TempContent content{"audio"};
  ScopedLogCapture log;
  NullAudioBackend* null = nullptr;
  // Declared last and so destroyed first: the components go while the log capture and the content
  // folder still exist.
  World world;
};

// One run of the clock: so many equal frames at a time scale, then the expected playing state and
// clip position.
struct ClockCase {
  const char* name;
  bool loop;
  int frames;
  float frameSeconds;
  float timeScale;
  bool playing;
  float time;
};

class NullBackendClock : public AudioScene, public ::testing::WithParamInterface<ClockCase> {};

// A clip of 1/2 s.
TEST_P(NullBackendClock, EndsOrWrapsAfterTheClipsLength) {
  const ClockCase& c = GetParam();
  AudioSource& s = MakeSource("Music/half");
  s.loop = c.loop;
  // The scale is set before the first frame, so the whole run is under it.
  world.GetTime().timeScale = c.timeScale;
  s.Play();
  for (int i = 0; i < c.frames; ++i) world.Step(c.frameSeconds);
  EXPECT_EQ(s.IsPlaying(), c.playing);
  EXPECT_FLOAT_EQ(s.Time(), c.time);
}

// Three frames of 0.1875 s make 0.5625 s: past the end without a loop, which reads as time 0, and
// 0.0625 s into the second round with one. A single frame of 1.625 s passes three whole rounds and
// leaves 0.125 s. Time scales 0 and 2 give the same 0.375 s as scale 1.
INSTANTIATE_TEST_SUITE_P(Cases, NullBackendClock,
                         ::testing::Values(ClockCase{"StillPlaying", false, 3, 0.125f, 1.f, true, 0.375f},
                                           ClockCase{"EndsAtItsLength", false, 4, 0.125f, 1.f, false, 0.f},
                                           ClockCase{"EndsWithinAFrame", false, 3, 0.1875f, 1.f, false, 0.f},
                                           ClockCase{"StaysEnded", false, 9, 0.125f, 1.f, false, 0.f},
                                           ClockCase{"LoopWrapsAtItsLength", true, 4, 0.125f, 1.f, true, 0.f},
                                           ClockCase{"LoopKeepsTheOvershoot", true, 3, 0.1875f, 1.f, true, 0.0625f},
                                           ClockCase{"LoopWrapsAgain", true, 7, 0.125f, 1.f, true, 0.375f},
                                           ClockCase{"LongFrameWrapsManyLoops", true, 1, 1.625f, 1.f, true, 0.125f},
                                           ClockCase{"PausedGameStillPlaysSound", false, 3, 0.125f, 0.f, true, 0.375f},
                                           ClockCase{"FastGameDoesNotHurrySound", false, 3, 0.125f, 2.f, true, 0.375f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A paused source counts as paused and not as playing; a stopped one is neither.
TEST_F(AudioScene, PauseHoldsTheClockAndPlayRestarts) {
  AudioSource& s = MakeSource("Music/half");
  s.Play();
  world.Step(0.125f);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  // Twice the clip's length, so a clock that ran on during the pause could not still read 0.125 s.
  world.Step(1.f);
  EXPECT_FLOAT_EQ(s.Time(), 0.125f);
  s.UnPause();
  world.Step(0.125f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.25f);
  // Play on a source that is already playing starts the clip over from 0.
  s.Play();
  EXPECT_FLOAT_EQ(s.Time(), 0.f);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FALSE(s.IsPaused());
}

// Switching the object off ends the sound, and each switching on begins it anew, not just the
// first waking.
TEST_F(AudioScene, PlayOnAwakeFollowsTheObjectsActivity) {
  AudioSource& s = MakeSource("Sfx/fire", true);
  EXPECT_TRUE(s.IsPlaying());
  world.Step(0.5f);
  s.GetObject().SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();  // a disabled source plays nothing
  EXPECT_FALSE(s.IsPlaying());
  // Half a second had been played before; time 0 shows a fresh start and not a resumed voice.
  s.GetObject().SetActive(true);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.f);
}

// A failed load leaves the clip null and logs one line naming both paths tried. Waking with
// playOnAwake adds no second message, since the whole log is compared after that.
TEST_F(AudioScene, SourceWithoutClipPlaysNothing) {
  AudioSource& s = MakeSource("Music/none", true);
  EXPECT_EQ(log->Texts(),
            std::vector<std::string>{"Audio clip not found: Resources/Music/none.ogg or Resources/Music/none.wav"});
  EXPECT_FALSE(s.clip);
  s.Play();
  world.Step(0.125f);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.f);
}

// Setters act at once; fields written directly (content, state restore) at the next frame.
TEST_F(AudioScene, SettingsReachThePlayingVoice) {
  // The cases run in order on one voice, and each starts from what the one before left: SetMute,
  // for example, must keep the volume of 0.75. The two frames stepped in all take 0.125 s of a 2 s
  // clip, so the voice stays alive.
  AudioSource& s = MakeSource("Sfx/fire");
  s.Play();
  // needsFrame marks changes written straight to a field, which the source passes on only in its
  // next frame.
  struct Case {
    std::function<void()> change;
    bool needsFrame;
    float volume;
    bool mute;
  };
  // Volumes are held to 0..1: 1.5 becomes 1, and both -1 and NaN end at 0.
  const Case cases[] = {
      {[&] { s.SetVolume(0.25f); }, false, 0.25f, false},
      {[&] { static_cast<IVolumeTarget&>(s).SetVolume(0.5f); }, false, 0.5f, false},
      {[&] { s.SetVolume(1.5f); }, false, 1.f, false},
      {[&] { s.SetVolume(-1.f); }, false, 0.f, false},
      {[&] { s.SetVolume(std::nanf("")); }, false, 0.f, false},
      {[&] { s.volume = 0.75f; }, true, 0.75f, false},
      {[&] { s.SetMute(true); }, false, 0.75f, true},
      {[&] { s.mute = false; }, true, 0.75f, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].change();
    // Setter cases get no frame, so a setter that merely stored its value would fail.
    if (cases[i].needsFrame) world.Step(0.0625f);
    const auto v = Voice(s);
    EXPECT_FLOAT_EQ(v.volume, cases[i].volume) << "case " << i;
    EXPECT_EQ(v.mute, cases[i].mute) << "case " << i;
    EXPECT_FLOAT_EQ(s.GetVolume(), cases[i].volume) << "case " << i;
  }
}

// The position carries on: 0.25 + 0.5 = 0.75 s, less one round of 0.5 s, is 0.25 s. A restart at
// SetLoop would end at 0 instead.
TEST_F(AudioScene, LoopSwitchedOnWhilePlayingCarriesOn) {
  AudioSource& s = MakeSource("Music/half");
  s.Play();
  world.Step(0.25f);
  s.SetLoop(true);
  world.Step(0.5f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.25f);
}

TEST_F(AudioScene, NewClipStopsTheOldOne) {
  AudioSource& s = MakeSource("Sfx/fire");
  s.Play();
  s.clip = AudioClip::Load("Music/half");
  // Far short of the old clip's 2 s, so the sound stops because of the new clip and not because it
  // ran out.
  world.Step(0.125f);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  world.Step(0.5f);
  EXPECT_FALSE(s.IsPlaying());  // the new clip's half second is over
}

// What a front end's backend sees of a source.
class RecordingBackend final : public IAudioBackend {
 public:
  std::vector<std::string> calls;
  AudioVoice Play(const AudioClip& clip, const AudioPlayParams& p) override {
    calls.push_back(fmt::format("Play {} {} {} {}", clip.Name(), p.volume, p.mute, p.loop));
    // Generations count from 1, so the first voice shows up as "Stop 1" in the recorded calls.
    return {0, ++_generation};
  }
  void Stop(AudioVoice v) override { calls.push_back(fmt::format("Stop {}", v.generation)); }
  void SetPaused(AudioVoice, bool paused) override { calls.push_back(fmt::format("Paused {}", paused)); }
  void SetVolume(AudioVoice, float volume) override { calls.push_back(fmt::format("Volume {}", volume)); }
  void SetMute(AudioVoice, bool mute) override { calls.push_back(fmt::format("Mute {}", mute)); }
  void SetLoop(AudioVoice, bool loop) override { calls.push_back(fmt::format("Loop {}", loop)); }
  // Only the newest generation counts as playing, and Stop does not change that; it merely adds to
  // the list.
  bool IsPlaying(AudioVoice v) const override { return v.generation == _generation; }
  float GetTime(AudioVoice) const override { return 0.f; }
  float ClipLength(const AudioClip& clip) const override { return clip.Length(); }
  void Update(float) override {}

 private:
  uint32_t _generation = 0;
};

TEST_F(AudioScene, ABackendPluggedInLaterTakesOver) {
  AudioSource& s = MakeSource("Sfx/fire");
  s.Play();
  auto recording = std::make_unique<RecordingBackend>();
  // Taken before the move, as the unique_ptr is empty afterwards. Audio then owns the recorder
  // until the fixture sets the backend again.
  RecordingBackend& rec = *recording;
  Audio::SetBackend(std::move(recording));
  EXPECT_FALSE(s.IsPlaying());  // its voice belonged to the old backend
  // With no live voice there is nothing to forward, so no Volume call is recorded; the 0.5 arrives
  // with the parameters of Play.
  s.SetVolume(0.5f);
  s.Play();
  s.SetMute(true);
  s.Pause();
  s.Stop();
  // The exact list also shows that the old voice's handle is never sent to the new backend.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Play fire 0.5 false false", "Mute true", "Paused true", "Stop 1"}));
  EXPECT_FLOAT_EQ(Audio::Backend().ClipLength(*s.clip), 2.f);
}

// Minimal loader context for reading one field the way a scene file does.
class FieldReader final : public FieldContext {
 public:
  // Both lookups find nothing, so a clip that a test does get was loaded without their help.
  Object* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> FindAsset(std::string_view, const TypeInfo*) override { return nullptr; }
  std::string ResolvePath(std::string_view) override { return {}; }
  // Returns normally after noting the message, and copies the text because the view may not
  // outlive the call.
  void Fail(std::string_view what) override { failures.emplace_back(what); }
  std::vector<std::string> failures;
};

TEST_F(AudioScene, RegisteredForContent) {
  const TypeInfo* type = TypeRegistry::Instance().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  AudioSource& s = MakeSource(nullptr);
  FieldReader ctx;
  struct Case {
    Json value;
    const char* clipName;  // null: no clip afterwards
    const char* logLine;
  };
  // The order matters: the missing clip has to clear the "fire" set before it and log why, while a
  // null value leaves no clip and logs nothing.
  const Case cases[] = {
      {"Sfx/fire", "fire", nullptr},
      {"Music/gone", nullptr, "Audio clip not found: Resources/Music/gone.ogg or Resources/Music/gone.wav"},
      {nullptr, nullptr, nullptr},
  };
  const FieldInfo* clipField = TypeRegistry::FindField(type, "clip");
  ASSERT_NE(clipField, nullptr);
  for (const Case& c : cases) {
    // Without this the message of one case would count against the next.
    log->Clear();
    clipField->read(static_cast<Component*>(&s), c.value, ctx);
    EXPECT_EQ(s.clip ? s.clip->Name() : "", c.clipName ? c.clipName : "") << c.value;
    EXPECT_EQ(log->Texts(), c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{});
  }
  // A value of the wrong kind is reported through the context. The list holds just this one
  // failure, so the cases above, the missing clip included, reported none there.
  clipField->read(static_cast<Component*>(&s), 7, ctx);
  EXPECT_EQ(ctx.failures, std::vector<std::string>{"expected an audio clip resource path, like \"Music/song\""});
  for (const char* field : {"volume", "mute", "loop", "playOnAwake"}) {
    EXPECT_NE(TypeRegistry::FindField(type, field), nullptr) << field;
  }
  s.clip = AudioClip::Load("Music/half");
  // Play and Stop must be reachable by name as messages; the clip is set first because a source
  // without one would stay silent.
  s.GetObject().SendMessage("Play");
  EXPECT_TRUE(s.IsPlaying());
  s.GetObject().SendMessage("Stop");
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
}  // namespace tf::test
