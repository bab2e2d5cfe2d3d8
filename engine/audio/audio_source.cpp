/*
 * Plays one clip per source by keeping a backend voice in step with the component's fields. Play
 * starts a voice and records the values it was given; SyncVoice, run each Update and by the
 * setters, sends just the values that differ from those records. Each use of the voice goes
 * through HasVoice first.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("music", &AudioSource::music)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

namespace {
float Clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }  // NaN gives 0
}  // namespace

void AudioSource::Awake() {
  GetWorld().GetModule<AudioModule>();  // the backend's clock runs while sources exist
  volume = Clamp01(volume);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { SyncVoice(); }

// A replaced backend may hand out ids equal to old ones, so the generation check keeps this source
// from steering another sound's voice.
bool AudioSource::HasVoice() const { return _voice && _backendGeneration == Audio::BackendGeneration(); }

void AudioSource::Play() {
  // Comes before the checks, so Play without a clip or on a disabled source still silences what
  // was playing.
  Stop();
  if (!clip) return;
  if (!IsActiveAndEnabled()) {
    Log::InfoF("{}: AudioSource: cannot play while disabled", GetObject().Name());
    return;
  }
  GetWorld().GetModule<AudioModule>();
  volume = Clamp01(volume);
  _sentVolume = OutputVolume();
  _voice = Audio::Backend().Play(*clip, AudioPlayParams{_sentVolume, mute, loop});
  _backendGeneration = Audio::BackendGeneration();
  _playingClip = clip;
  _sentMute = mute;
  _sentLoop = loop;
}

void AudioSource::Stop() {
  if (HasVoice()) Audio::Backend().Stop(_voice);
  // Cleared even when the backend has changed and there was no voice to stop there.
  _voice = {};
  _playingClip.reset();
  _paused = false;
}

void AudioSource::Pause() {
  if (!HasVoice() || _paused) return;
  _paused = true;
  Audio::Backend().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
  if (!HasVoice() || !_paused) return;
  _paused = false;
  Audio::Backend().SetPaused(_voice, false);
}

// _voice stays set after a clip runs out, so the backend must be asked too.
bool AudioSource::IsPlaying() const { return HasVoice() && !_paused && Audio::Backend().IsPlaying(_voice); }

bool AudioSource::IsPaused() const { return HasVoice() && _paused; }

float AudioSource::Time() const { return HasVoice() ? Audio::Backend().GetTime(_voice) : 0.f; }

void AudioSource::SetVolume(float value) {
  volume = Clamp01(value);
  SyncVoice();
}

void AudioSource::SetMute(bool value) {
  mute = value;
  SyncVoice();
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  SyncVoice();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
  clip = std::move(value);
  SyncVoice();
}

// Brings the voice in line with the fields, which content, tweens or code may have written.
float AudioSource::OutputVolume() const { return music ? volume : volume * Audio::EffectsVolume(); }

void AudioSource::SyncVoice() {
  if (!HasVoice()) return;
  // Compares objects, not paths: loading the same path again makes a new clip and stops the voice.
  if (clip != _playingClip) {
    Stop();  // the clip it was playing is no longer this source's
    return;
  }
  IAudioBackend& backend = Audio::Backend();
  // The field can be written directly, past SetVolume's clamp, so it is clamped again before use.
  volume = Clamp01(volume);
  const float output = OutputVolume();
  if (output != _sentVolume) backend.SetVolume(_voice, _sentVolume = output);
  if (mute != _sentMute) backend.SetMute(_voice, _sentMute = mute);
  if (loop != _sentLoop) backend.SetLoop(_voice, _sentLoop = loop);
}

}  // namespace tf
