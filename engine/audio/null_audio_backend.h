#pragma once
// The backend of headless runs: plays nothing, but keeps each voice's clock so that a clip
// stops when it would have ended (and a looped one wraps), exactly as the game would see it.
#include <optional>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace tf {

class NullAudioBackend final : public IAudioBackend {
 public:
  struct VoiceState {
    double length = 0.0;
    double position = 0.0;
    float volume = 1.f;
    bool mute = false;
    bool loop = false;
    bool paused = false;
  };

  // Room for the voices a busy moment of play has at once, so its first sounds allocate nothing.
  static constexpr size_t kReservedVoices = 32;
  NullAudioBackend() { _slots.reserve(kReservedVoices); }

  AudioVoice Play(const AudioClip& clip, const AudioPlayParams& params) override;
  void Stop(AudioVoice voice) override;
  void SetPaused(AudioVoice voice, bool paused) override;
  void SetVolume(AudioVoice voice, float volume) override;
  void SetMute(AudioVoice voice, bool mute) override;
  void SetLoop(AudioVoice voice, bool loop) override;
  bool IsPlaying(AudioVoice voice) const override;
  float GetTime(AudioVoice voice) const override;
  float ClipLength(const AudioClip& clip) const override;
  void Update(float unscaledDeltaTime) override;

  // What a live voice is doing (for tools and tests); empty once it is gone.
  std::optional<VoiceState> Inspect(AudioVoice voice) const;

 private:
  struct Slot {
    uint32_t generation = 0;
    bool live = false;
    VoiceState state;
  };
  Slot* Find(AudioVoice voice);
  const Slot* Find(AudioVoice voice) const;

  std::vector<Slot> _slots;  // reused, so steady play allocates nothing
};

}  // namespace tf
