#pragma once
// Plays the music on an audio source: loads a song by name from the "Music" resources, starts
// it with a volume fade, mutes, unmutes, stops and fades out.
#include <string>

#include "engine/audio/audio_source.h"

namespace tf {

class AudioService;

class IAudioService {
 public:
  virtual ~IAudioService() = default;
  struct AudioServiceData;
  virtual void Play(const AudioServiceData& audioServiceData) = 0;
  virtual void SilenceMusic(AudioSource& source) = 0;
  virtual void UnSilenceMusic(AudioSource& source) = 0;
  virtual void StopMusic(AudioSource& source) = 0;
};

struct IAudioService::AudioServiceData {
  std::string musicName;  // resource name under "Music/"
  float volume = 0.f;     // what the fade reaches
  AudioSource* source = nullptr;
  float fadeInTime = 0.f;  // seconds

  AudioServiceData(std::string name, float vol, AudioSource* src, float fit)
      : musicName(std::move(name)), volume(vol), source(src), fadeInTime(fit) {}
};

class AudioService final : public IAudioService {
 public:
  using AudioServiceData = IAudioService::AudioServiceData;
  static constexpr const char* MUSIC_FOLDER = "Music/";

  void Play(const AudioServiceData& audioServiceData) override;
  void SilenceMusic(AudioSource& source) override;
  void UnSilenceMusic(AudioSource& source) override;
  void StopMusic(AudioSource& source) override;
  void FadeOutMusic(AudioSource& source, float fadeOutTime);
};

}  // namespace tf
