#pragma once
// Sound in the browser through emscripten's OpenAL (Web Audio underneath). Clips are decoded
// once (WAV here, Ogg Vorbis by stb_vorbis from libstb-dev) into buffers; each voice is one of
// a fixed set of sources, chosen only when free, so an id never reaches another voice's sound.
// Looping, pausing and each voice's clock are kept as the desktop mixer keeps them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace tf::platform {

class OpenAlAudioBackend final : public IAudioBackend {
 public:
  static constexpr int kVoices = 32;

  // Null with the reason when the browser gives no audio context.
  static std::unique_ptr<OpenAlAudioBackend> Open(std::string& whyNot);
  ~OpenAlAudioBackend() override;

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
    double length = 0.0;
    double position = 0.0;
    float volume = 1.f;
    bool mute = false;
    bool loop = false;
    bool paused = false;
  };
  OpenAlAudioBackend(void* device, void* context, std::vector<unsigned> sources);
  Voice* Find(AudioVoice voice);
  const Voice* Find(AudioVoice voice) const;
  unsigned BufferFor(const AudioClip& clip);  // 0 when the file cannot be decoded
  void ApplyGain(size_t index, const Voice& v);
  bool SourcePlaying(size_t index) const;
  int FreeVoice() const;

  void* _device;
  void* _context;
  std::vector<unsigned> _sources;
  std::vector<Voice> _voices;
  std::unordered_map<std::string, unsigned> _buffers;
  std::vector<std::string> _unreadable;
  uint32_t _nextGeneration = 1;
};

// Puts OpenAL behind Audio::SetBackend; without it the silent backend stays and one line says so.
bool InstallBrowserAudio();

}  // namespace tf::platform
