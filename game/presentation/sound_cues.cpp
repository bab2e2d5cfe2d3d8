#include "game/presentation/sound_cues.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(SoundCues) {
  type.Field("volume", &SoundCues::volume).Op("PlaySound", &SoundCues::PlaySound);
}

void SoundCues::PlaySound(const std::string& cue) {
  auto found = _clips.find(cue);
  if (found == _clips.end()) found = _clips.emplace(cue, AudioClip::Load(SOUND_FOLDER + cue)).first;
  _lastVoice = AudioVoice{};
  if (!found->second) return;
  GetWorld().GetModule<AudioModule>();  // the backend's clock runs
  AudioPlayParams params;
  params.volume = volume * Audio::EffectsVolume();
  _lastVoice = Audio::Backend().Play(*found->second, params);
}

}  // namespace tf
