#pragma once
// The sounds a test made: while a RecordedSounds lives, the process's sound backend is a
// headless one that also notes the clip of every voice started ("Sounds/crumble"), in order.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"

namespace tf::testsupport {

class RecordedSounds {
 public:
  RecordedSounds() { Audio::SetBackend(std::make_unique<Backend>(_played)); }
  ~RecordedSounds() { Audio::SetBackend(nullptr); }
  RecordedSounds(const RecordedSounds&) = delete;
  RecordedSounds& operator=(const RecordedSounds&) = delete;

  const std::vector<std::string>& Played() const { return _played; }
  // How often the clip at this resource path started.
  long Count(const std::string& resourcePath) const { return std::count(_played.begin(), _played.end(), resourcePath); }
  void Clear() { _played.clear(); }

 private:
  class Backend final : public IAudioBackend {
   public:
    explicit Backend(std::vector<std::string>& played) : _played(played) {}
    AudioVoice Play(const AudioClip& clip, const AudioPlayParams& params) override {
      _played.push_back(clip.ResourcePath());
      return _quiet.Play(clip, params);
    }
    void Stop(AudioVoice voice) override { _quiet.Stop(voice); }
    void SetPaused(AudioVoice voice, bool paused) override { _quiet.SetPaused(voice, paused); }
    void SetVolume(AudioVoice voice, float volume) override { _quiet.SetVolume(voice, volume); }
    void SetMute(AudioVoice voice, bool mute) override { _quiet.SetMute(voice, mute); }
    void SetLoop(AudioVoice voice, bool loop) override { _quiet.SetLoop(voice, loop); }
    bool IsPlaying(AudioVoice voice) const override { return _quiet.IsPlaying(voice); }
    float GetTime(AudioVoice voice) const override { return _quiet.GetTime(voice); }
    float ClipLength(const AudioClip& clip) const override { return _quiet.ClipLength(clip); }
    void Update(float unscaledDeltaTime) override { _quiet.Update(unscaledDeltaTime); }

   private:
    std::vector<std::string>& _played;
    NullAudioBackend _quiet;
  };

  std::vector<std::string> _played;
};

}  // namespace tf::testsupport
