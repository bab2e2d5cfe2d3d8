#pragma once
// The player's sound settings, for the pause menu: the music on or off (the music manager's
// silent mode) and the volume of the sound effects, stepped 100, 50, 0 per press. Both are kept
// in the store ("sound:musicOff", "sound:effectsVolume") and applied when the control starts.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/text.h"

namespace tf {

class SoundSettings : public Component {
  TF_COMPONENT(SoundSettings)
 public:
  static constexpr const char* MUSIC_OFF_KEY = "sound:musicOff";
  static constexpr const char* EFFECTS_VOLUME_KEY = "sound:effectsVolume";

  Handle<Text> musicLabel;    // "Music: on" / "Music: off"
  Handle<Text> effectsLabel;  // "Sound: 100%"

  void ToggleMusic();
  void CycleEffectsVolume();

  void Start() override;

 private:
  void ShowLabels();
};

}  // namespace tf
