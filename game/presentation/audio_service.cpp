#include "game/presentation/audio_service.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace tf {

// A song with no clip leaves the source without one: it is not playing, so the manager moves on.
void AudioService::Play(const AudioServiceData& data) {
  AudioSource* source = data.source;
  if (!source) return;
  source->SetClip(AudioClip::Load(std::string(MUSIC_FOLDER) + data.musicName));
  source->Play();
  // From whatever volume the source has now (0 after a fade-out). One fade at a time: a fade
  // still running would fight the new one over the volume.
  Tweens::Kill(source->GetObject());
  Tweens::Volume(source->GetWorld(), source->GetObject(), data.volume, data.fadeInTime);
}

void AudioService::SilenceMusic(AudioSource& source) { source.SetMute(true); }

void AudioService::UnSilenceMusic(AudioSource& source) { source.SetMute(false); }

void AudioService::StopMusic(AudioSource& source) {
  source.Stop();
  source.SetClip(nullptr);
}

void AudioService::FadeOutMusic(AudioSource& source, float fadeOutTime) {
  Tweens::Kill(source.GetObject());  // the song's fade-in would otherwise keep raising it
  Tweens::Volume(source.GetWorld(), source.GetObject(), 0.f, fadeOutTime);
}

}  // namespace tf
