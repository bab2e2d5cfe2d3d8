#pragma once
// Short sounds played by name, for bindings and animation events: `PlaySound("step")` plays
// the clip "Sounds/step" once at the cue volume, scaled by the effects volume. Each call is a
// voice of its own, so cues overlap instead of cutting each other off.
//
// The run's shared cues (`shared`, on the run-wide object) also sound the moments of things
// without a voice of their own: a tile crumbling, a plate pressed, a bridge in place, a twin
// switched (`PlayShared`). Those clips belong in its `preload`.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class SoundCues : public Component {
  TF_COMPONENT(SoundCues)
 public:
  static constexpr const char* SOUND_FOLDER = "Sounds/";
  float volume = 0.6f;
  // Cues read when the level loads, so that the first step or push of play reads no file and
  // allocates nothing.
  std::vector<std::string> preload;
  bool shared = false;

  static constexpr const char* CRUMBLE = "crumble";
  static constexpr const char* PRESS = "press";
  static constexpr const char* BRIDGE = "bridge";
  static constexpr const char* TWIN_ON = "twin_on";
  static constexpr const char* TWIN_OFF = "twin_off";

  void Awake() override;
  void OnDestroy() override;
  void PlaySound(const std::string& cue);
  // Plays the cue through the run's shared cues; nothing when there are none.
  static void PlayShared(const std::string& cue);
  // The same for bindings ("SoundCues.PlayShared" on any holder).
  void PlaySharedCue(const std::string& cue) { PlayShared(cue); }
  static SoundCues* Shared() { return _shared.Get(); }
  // The voice of the latest cue that played (empty when none did).
  AudioVoice LastVoice() const { return _lastVoice; }
  // The name of the latest cue asked for (empty before the first).
  const std::string& LastCue() const;

 private:
  // Each clip is read once; a missing one is remembered as missing (and logged once).
  std::map<std::string, std::shared_ptr<AudioClip>> _clips;
  using Entry = std::map<std::string, std::shared_ptr<AudioClip>>::value_type;
  const Entry& EntryOf(const std::string& cue);

  AudioVoice _lastVoice;
  const std::string* _lastCue = nullptr;  // a key of _clips, so noting it allocates nothing
  static SingletonSlot<SoundCues> _shared;
};

}  // namespace tf
