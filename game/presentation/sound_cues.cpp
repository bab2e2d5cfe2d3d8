/*
 * Keeps one cache of loaded clips per component and plays from it. EntryOf loads a clip on first
 * use and stores the result, a null one included, so a cue that failed isn't loaded again. Awake
 * fills the cache from the preload list and, for the shared component, claims the static slot
 * through which PlayShared reaches PlaySound; OnDestroy releases it.
 */
#include "game/presentation/sound_cues.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(SoundCues) {
  type.Field("volume", &SoundCues::volume)
      .Field("preload", &SoundCues::preload)
      .Field("shared", &SoundCues::shared)
      .Op("PlaySound", &SoundCues::PlaySound)
      .Op("PlayShared", &SoundCues::PlaySharedCue);
}

SingletonSlot<SoundCues> SoundCues::_shared;

void SoundCues::Awake() {
  if (shared) _shared.Claim(*this);  // a later scene's copy leaves the run's in place
  if (preload.empty()) return;
  GetWorld().GetModule<AudioModule>();
  for (const std::string& cue : preload) EntryOf(cue);
}

const SoundCues::Entry& SoundCues::EntryOf(const std::string& cue) {
  auto found = _clips.find(cue);
  if (found == _clips.end()) found = _clips.emplace(cue, AudioClip::Load(SOUND_FOLDER + cue)).first;
  return *found;
}

const std::string& SoundCues::LastCue() const {
  static const std::string kNone;
  return _lastCue ? *_lastCue : kNone;
}

void SoundCues::OnDestroy() { _shared.Release(*this); }

void SoundCues::PlayShared(const std::string& cue) {
  if (SoundCues* cues = _shared.Get()) cues->PlaySound(cue);
}

void SoundCues::PlaySound(const std::string& cue) {
  const Entry& entry = EntryOf(cue);
  // Map nodes stay put when others are inserted, and nothing here erases one, so the pointer holds
  // while the component lives.
  _lastCue = &entry.first;
  const std::shared_ptr<AudioClip>& clip = entry.second;
  // Cleared before the null test, so a missing clip leaves an empty voice rather than the previous
  // cue's.
  _lastVoice = AudioVoice{};
  if (!clip) return;
  GetWorld().GetModule<AudioModule>();  // the backend's clock runs
  AudioPlayParams params;
  params.volume = volume * Audio::EffectsVolume();
  _lastVoice = Audio::Backend().Play(*clip, params);
}

}  // namespace tf
