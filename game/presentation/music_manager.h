#pragma once
// The background music of the whole run: one manager that survives scene loads plays a
// shuffled list of songs in a fixed order, each fading in, and starts over after the last.
// A silent mode mutes it and holds the list; the stop flag stops the current song.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"
#include "game/presentation/audio_service.h"

namespace tf {

class MusicManager : public Component {
  TF_COMPONENT(MusicManager)
 public:
  static constexpr const char* MUSIC_RESOURCE_FOLDER = "Music";

  bool loadAllFromResources = false;
  std::vector<std::string> MusicClips;
  bool silentMode = false;
  bool stopMusic = false;
  float _defaultSongFadeInTime = 5.f;  // level data may set both
  float _defaultVolume = 0.15f;

  static MusicManager* Instance() { return _instance.Get(); }

  void PlayNextSong(const std::string& song, float volume);
  std::string GetNextSong();
  void FadeOutSong(float fadeOutTime);
  // A new list with the same names in random order; the input is left empty.
  static std::vector<std::string> ShuffleList(std::vector<std::string>& inputList);

  // For a control: silent mode on and off.
  void SetSilentMode(bool on) { silentMode = on; }
  void ToggleSilentMode() { silentMode = !silentMode; }

  int32_t SongCounter() const { return _songCounter; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static SingletonSlot<MusicManager> _instance;
  std::unique_ptr<AudioService> _audioService = std::make_unique<AudioService>();
  Handle<AudioSource> _currentAudioSource;
  int32_t _songCounter = 0;
};

}  // namespace tf
