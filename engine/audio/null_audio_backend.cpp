/*
 * Simulates playback with a list of slots, each holding one voice's state and clock. Play fills a
 * slot and returns its index with a generation number; the other voice calls go through Find,
 * which ignores ids that no longer match. Update moves the clocks forward and frees slots whose
 * clip has ended.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace tf {

AudioVoice NullAudioBackend::Play(const AudioClip& clip, const AudioPlayParams& params) {
  // The first free slot is reused with a new generation. If slot 0 at generation 1 has ended, the
  // next voice there gets generation 2, and the old id finds nothing.
  size_t i = 0;
  while (i < _slots.size() && _slots[i].live) ++i;
  if (i == _slots.size()) _slots.emplace_back();
  Slot& s = _slots[i];
  s.live = true;
  if (++s.generation == 0) s.generation = 1;  // 0 means "no voice"
  s.state = VoiceState{};
  s.state.length = clip.Info().Length();
  s.state.volume = params.volume;
  s.state.mute = params.mute;
  s.state.loop = params.loop;
  return AudioVoice{static_cast<uint32_t>(i), s.generation};
}

NullAudioBackend::Slot* NullAudioBackend::Find(AudioVoice voice) {
  if (!voice || voice.slot >= _slots.size()) return nullptr;
  Slot& s = _slots[voice.slot];
  // The pointer holds only until Play adds a slot, which may move the vector's storage.
  return s.live && s.generation == voice.generation ? &s : nullptr;
}

const NullAudioBackend::Slot* NullAudioBackend::Find(AudioVoice voice) const {
  // Casting const away is sound here because the other Find modifies nothing.
  return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::Stop(AudioVoice voice) {
  if (Slot* s = Find(voice)) s->live = false;
}

void NullAudioBackend::SetPaused(AudioVoice voice, bool paused) {
  if (Slot* s = Find(voice)) s->state.paused = paused;
}

void NullAudioBackend::SetVolume(AudioVoice voice, float volume) {
  if (Slot* s = Find(voice)) s->state.volume = volume;
}

void NullAudioBackend::SetMute(AudioVoice voice, bool mute) {
  if (Slot* s = Find(voice)) s->state.mute = mute;
}

void NullAudioBackend::SetLoop(AudioVoice voice, bool loop) {
  if (Slot* s = Find(voice)) s->state.loop = loop;
}

bool NullAudioBackend::IsPlaying(AudioVoice voice) const {
  const Slot* s = Find(voice);
  return s && !s->state.paused;
}

float NullAudioBackend::GetTime(AudioVoice voice) const {
  const Slot* s = Find(voice);
  return s ? static_cast<float>(s->state.position) : 0.f;
}

float NullAudioBackend::ClipLength(const AudioClip& clip) const { return clip.Length(); }

void NullAudioBackend::Update(float unscaledDeltaTime) {
  // A negative or NaN frame time counts as zero, so clocks never run backwards.
  const double dt = unscaledDeltaTime > 0.f ? unscaledDeltaTime : 0.0;
  for (Slot& s : _slots) {
    if (!s.live || s.state.paused) continue;
    VoiceState& v = s.state;
    v.position += dt;
    if (v.position < v.length) continue;
    // Length 0 must not reach fmod, which would give NaN; such a clip ends even when looped.
    if (v.loop && v.length > 0.0) {
      // Keeps the overshoot: at length 2.0, position 2.2 becomes 0.2, and a step spanning several
      // loops wraps correctly too.
      v.position = std::fmod(v.position, v.length);
    } else {
      s.live = false;  // it played to its end
    }
  }
}

std::optional<NullAudioBackend::VoiceState> NullAudioBackend::Inspect(AudioVoice voice) const {
  const Slot* s = Find(voice);
  if (!s) return std::nullopt;
  return s->state;
}

}  // namespace tf
