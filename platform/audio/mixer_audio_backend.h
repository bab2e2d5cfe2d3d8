#pragma once
// Sound through SDL2_mixer. Each voice is a mixer channel chosen here (never one a voice still
// holds), so an id never reaches another voice's sound; clips are decoded once and kept.
// Looping, pausing and each voice's clock are kept here the way the silent backend keeps them,
// so the game sees the same answers with and without a sound card. Music (a clip under
// "Music/") is streamed from its file rather than decoded whole, one song at a time, in a voice
// slot of its own after the channels.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tf::platform {

class MixerAudioBackend final : public IAudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMusicSlot = kChannels;

  // Null with the reason when no sound device opens.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& whyNot);
  ~MixerAudioBackend() override;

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

 private:
  struct Voice {
    uint32_t generation = 0;
    bool live = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;  // the streamed song (kMusicSlot only)
    double length = 0.0;
    double position = 0.0;
    float volume = 1.f;
    bool mute = false;
    bool loop = false;
    bool paused = false;
  };
  // A fresh voice of the next generation, playing `clip` with `params`.
  void Begin(Voice& v, const AudioClip& clip, const AudioPlayParams& params);
  MixerAudioBackend();
  Voice* Find(AudioVoice voice);
  const Voice* Find(AudioVoice voice) const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  Mix_Music* MusicFor(const AudioClip& clip);
  AudioVoice PlayStreamed(const AudioClip& clip, const AudioPlayParams& params);
  bool SlotPlaying(int slot) const;
  void StartSlot(int slot, const Voice& v, int loops);
  void ApplyVolume(int channel, const Voice& v);
  int FreeChannel() const;

  std::vector<Voice> _voices;  // one per mixer channel
  std::unordered_map<std::string, Mix_Chunk*> _chunks;
  std::unordered_map<std::string, Mix_Music*> _songs;
  std::vector<std::string> _unreadable;
  uint32_t _nextGeneration = 1;
};

// Puts the mixer behind Audio::SetBackend; without a sound device the silent backend stays and
// one line in the log says so. Returns whether sound is on.
bool InstallMixerAudio();
// Takes the mixer out again (before SDL shuts down).
void RemoveMixerAudio();

}  // namespace tf::platform
