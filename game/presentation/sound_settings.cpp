/*
 * Carries the sound settings between the store, the music manager, the audio module and two
 * labels. Start applies the stored values before it writes the labels. The two button handlers
 * change the live state first, then save it and refresh the labels, which read the live state and
 * not the store.
 */
#include "game/presentation/sound_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/store/store.h"
#include "game/presentation/music_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(SoundSettings) {
  type.Field("musicLabel", &SoundSettings::musicLabel)
      .Field("effectsLabel", &SoundSettings::effectsLabel)
      .Op("ToggleMusic", &SoundSettings::ToggleMusic)
      .Op("CycleEffectsVolume", &SoundSettings::CycleEffectsVolume);
}

void SoundSettings::Start() {
  KeyValueStore& store = Store::Current();
  Audio::SetEffectsVolume(store.GetFloat(EFFECTS_VOLUME_KEY, 1.f));
  if (MusicManager* music = MusicManager::Instance()) music->silentMode = store.GetBool(MUSIC_OFF_KEY, false);
  ShowLabels();
}

void SoundSettings::ToggleMusic() {
  MusicManager* music = MusicManager::Instance();
  if (!music) return;
  music->ToggleSilentMode();
  Store::Current().SetBool(MUSIC_OFF_KEY, music->silentMode);
  ShowLabels();
}

void SoundSettings::CycleEffectsVolume() {
  const float now = Audio::EffectsVolume();
  // Limits midway between the steps avoid exact float comparison: 1 gives 0.5, 0.5 gives 0 and 0
  // gives 1 again, while a stored 0.8 also goes to 0.5.
  const float next = now > 0.75f ? 0.5f : now > 0.25f ? 0.f : 1.f;
  Audio::SetEffectsVolume(next);
  Store::Current().SetFloat(EFFECTS_VOLUME_KEY, next);
  ShowLabels();
}

void SoundSettings::ShowLabels() {
  if (Text* label = musicLabel.Get()) {
    const MusicManager* music = MusicManager::Instance();
    label->text = music && music->silentMode ? "Music: off" : "Music: on";
  }
  if (Text* label = effectsLabel.Get()) {
    label->text = fmt::format("Sound: {}%", int(std::lround(Audio::EffectsVolume() * 100.f)));
  }
}

}  // namespace tf
