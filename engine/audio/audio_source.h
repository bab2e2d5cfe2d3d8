#pragma once
// A sound emitter on a scene object: one clip, played through the audio backend. Volume tweens
// reach it as an IVolumeTarget.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"

namespace tf {

class AudioSource : public Component, public IVolumeTarget {
  TF_COMPONENT(AudioSource)
 public:
  // Content fields. Writing them directly takes effect at the next frame; the setters at once.
  std::shared_ptr<AudioClip> clip;  // in content: the resource path, "Music/song"
  float volume = 1.f;               // 0 to 1
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;  // plays each time the source is enabled
  bool music = false;       // music is not scaled by the effects volume (Audio::EffectsVolume)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Starts the clip from its beginning (restarting it if it plays). Without a clip, or on a
  // disabled source, nothing plays.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // False when stopped, ended or paused.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Seconds into the clip.
  float Time() const;
  // The backend's voice for this source; empty when nothing plays.
  AudioVoice CurrentVoice() const { return HasVoice() ? _voice : AudioVoice{}; }

  float GetVolume() const override { return volume; }
  // What the voice plays at: the volume, scaled by the effects volume unless this is music.
  float OutputVolume() const;
  void SetVolume(float value) override;
  void SetMute(bool value);
  void SetLoop(bool value);
  // A new clip stops the old one.
  void SetClip(std::shared_ptr<AudioClip> value);

 private:
  bool HasVoice() const;
  void SyncVoice();

  AudioVoice _voice;
  uint32_t _backendGeneration = 0;
  std::shared_ptr<AudioClip> _playingClip;  // what the voice plays, to notice a changed clip
  float _sentVolume = 1.f;
  bool _sentMute = false;
  bool _sentLoop = false;
  bool _paused = false;
};

// An AudioClip field reads a resource path; a missing clip is logged and leaves it empty.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static constexpr FieldKind kind = FieldKind::String;
  static void Read(std::shared_ptr<AudioClip>& v, const Json& j, FieldContext& ctx) {
    if (j.is_null()) return v.reset();
    if (!j.is_string()) return ctx.Fail("expected an audio clip resource path, like \"Music/song\"");
    v = AudioClip::Load(j.get<std::string>());
  }
  static Json Write(const std::shared_ptr<AudioClip>& v, const StateContext&) {
    return v ? Json(v->ResourcePath()) : Json(nullptr);
  }
};

}  // namespace tf
