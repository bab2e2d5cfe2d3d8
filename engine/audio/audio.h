#pragma once
// The process-wide sound backend, and the world module that advances it once per frame.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace tf {

class Audio {
 public:
  // Replaces the backend; null puts the null backend back. Voices of the old backend are gone.
  static void SetBackend(std::unique_ptr<IAudioBackend> backend);
  // The null backend until someone sets another.
  static IAudioBackend& Backend();
  // Changes with every SetBackend, so a source can tell that its voice belonged to an old one.
  static uint32_t BackendGeneration();
  // One volume (0 to 1) over every sound that is not music, for a player's setting; sources
  // follow a change within a frame.
  static void SetEffectsVolume(float volume);
  static float EffectsVolume();
};

// Advances the backend with the unscaled frame time at the start of each frame, so that
// components see in their Update which sounds ended during the frame that passed.
class AudioModule final : public WorldModule {
 public:
  explicit AudioModule(World& world);
  void OnPhase(FramePhase phase) override;

 private:
  World& _world;
};

}  // namespace tf
