/*
 * Keeps one music manager alive across scene loads and feeds its songs to an audio source through
 * the audio service. Awake claims the single slot, builds and shuffles the list; Start plays the
 * first entry; Update applies the mute state and moves on when the source falls silent. Start and
 * Update act only for the instance holding the slot.
 */
#include "game/presentation/music_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/common/game_random.h"

namespace tf {

SingletonSlot<MusicManager> MusicManager::_instance;

TF_REGISTER_COMPONENT(MusicManager) {
  type.Field("loadAllFromResources", &MusicManager::loadAllFromResources)
      .Field("MusicClips", &MusicManager::MusicClips)
      .Field("silentMode", &MusicManager::silentMode)
      .Field("stopMusic", &MusicManager::stopMusic)
      .Field("_defaultSongFadeInTime", &MusicManager::_defaultSongFadeInTime)
      .Field("_defaultVolume", &MusicManager::_defaultVolume)
      .Op("FadeOutSong", &MusicManager::FadeOutSong)
      .Op("SetSilentMode", &MusicManager::SetSilentMode)
      .Op("ToggleSilentMode", &MusicManager::ToggleSilentMode);
}

void MusicManager::Awake() {
  if (!_instance.ClaimOrStandDown(*this)) return;  // a later copy goes, the first plays on
  GetObject().SetSurvivesSceneLoad(true);
  if (loadAllFromResources) {
    // Names set in the level data are dropped in favour of the loaded clips' names.
    MusicClips.clear();
    for (const auto& clip : AudioClip::LoadAll(MUSIC_RESOURCE_FOLDER)) MusicClips.push_back(clip->Name());
  }
  MusicClips = ShuffleList(MusicClips);
  _currentAudioSource.Reset(GetObject().GetComponent<AudioSource>());
}

void MusicManager::OnDestroy() { _instance.Release(*this); }

std::vector<std::string> MusicManager::ShuffleList(std::vector<std::string>& inputList) {
  std::vector<std::string> output;
  output.reserve(inputList.size());
  // The game's own chance, so a headless run plays the same order every time; the windowed
  // game seeds it from the clock.
  while (!inputList.empty()) {
    // Each draw moves one remaining name to the output: from A, B, C, the draws 1, 1, 0 give B, C,
    // A.
    const size_t i = size_t(GameRandom::Range(0, int32_t(inputList.size())));
    output.push_back(std::move(inputList[i]));
    inputList.erase(inputList.begin() + std::ptrdiff_t(i));
  }
  return output;
}

void MusicManager::Start() {
  // A copy that lost the claim left Awake early and has no audio source set.
  if (!_instance.Holds(*this)) return;
  _songCounter = 0;
  if (!MusicClips.empty()) PlayNextSong(MusicClips[0], _defaultVolume);  // an empty list plays nothing
}

void MusicManager::Update() {
  if (!_instance.Holds(*this)) return;
  AudioSource* source = _currentAudioSource.Get();
  if (!source) return;
  if (silentMode) {
    _audioService->SilenceMusic(*source);
  } else if (source->mute) {
    _audioService->UnSilenceMusic(*source);
  }
  if (stopMusic) _audioService->StopMusic(*source);
  // Silent mode holds the list here: a song that ends while muted is not followed until the mode
  // is switched off.
  if (!source->IsPlaying() && !silentMode && !MusicClips.empty()) PlayNextSong(GetNextSong(), _defaultVolume);
}

void MusicManager::PlayNextSong(const std::string& song, float volume) {
  _audioService->Play(AudioService::AudioServiceData(song, volume, _currentAudioSource.Get(), _defaultSongFadeInTime));
}

std::string MusicManager::GetNextSong() {
  if (MusicClips.empty()) return std::string();
  ++_songCounter;
  // With three songs, a counter going from 2 to 3 fails this test, so the list restarts at index 0
  // in the same order.
  if (_songCounter >= 0 && size_t(_songCounter) < MusicClips.size()) return MusicClips[size_t(_songCounter)];
  Log::Info("No more songs to play, starting at first: position " + std::to_string(_songCounter) + " of " +
            std::to_string(MusicClips.size()) + " songs");
  _songCounter = 0;
  return MusicClips[0];
}

// Only the volume falls; the source isn't stopped, so Update doesn't move on while the clip still
// plays.
void MusicManager::FadeOutSong(float fadeOutTime) {
  if (AudioSource* source = _currentAudioSource.Get()) _audioService->FadeOutMusic(*source, fadeOutTime);
}

}  // namespace tf
