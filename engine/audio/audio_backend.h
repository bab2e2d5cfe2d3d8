#pragma once
// What plays sound. The engine talks only to this interface; headless runs use the null
// backend, the desktop front end plugs in its mixer through Audio::SetBackend.
#include <cstdint>

namespace tf {

class AudioClip;

// One playing instance of a clip. A voice that ended or was stopped reads as not playing;
// its id is never handed out again.
struct AudioVoice {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const AudioVoice&) const = default;
};

struct AudioPlayParams {
  float volume = 1.f;  // 0 to 1
  bool mute = false;
  bool loop = false;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Starts the clip from its beginning.
  virtual AudioVoice Play(const AudioClip& clip, const AudioPlayParams& params) = 0;
  virtual void Stop(AudioVoice voice) = 0;
  virtual void SetPaused(AudioVoice voice, bool paused) = 0;
  virtual void SetVolume(AudioVoice voice, float volume) = 0;
  virtual void SetMute(AudioVoice voice, bool mute) = 0;
  virtual void SetLoop(AudioVoice voice, bool loop) = 0;
  // False once the voice ended, was stopped, or while it is paused.
  virtual bool IsPlaying(AudioVoice voice) const = 0;
  // Seconds into the clip (0 for a voice that is gone).
  virtual float GetTime(AudioVoice voice) const = 0;
  virtual float ClipLength(const AudioClip& clip) const = 0;
  // Once per frame, with the unscaled frame time: sound does not slow with the game.
  virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace tf
