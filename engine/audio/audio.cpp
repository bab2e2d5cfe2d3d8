/*
 * Holds the process-wide audio backend and effects volume, and passes the backend each Input
 * phase's unscaled delta time through a module subscribed to a World.
 */
#include "engine/audio/audio.h"

#include "engine/audio/null_audio_backend.h"

namespace tf {

namespace {
struct AudioState {
  std::unique_ptr<IAudioBackend> backend = std::make_unique<NullAudioBackend>();
  uint32_t generation = 1;
  float effectsVolume = 1.f;
};
AudioState& State() {
  static AudioState state;
  return state;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
  // Null installs a NullAudioBackend, so Backend() has an object to dereference. The old backend
  // is destroyed here, ending references taken from Backend().
  State().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // Lets a caller that kept the earlier number notice the swap.
  ++State().generation;
}

IAudioBackend& Audio::Backend() { return *State().backend; }

uint32_t Audio::BackendGeneration() { return State().generation; }

void Audio::SetEffectsVolume(float volume) {
  State().effectsVolume = volume > 0.f ? (volume < 1.f ? volume : 1.f) : 0.f;  // NaN gives 0
}

float Audio::EffectsVolume() { return State().effectsVolume; }

AudioModule::AudioModule(World& world) : _world(world) { world.Subscribe(FramePhase::Input, *this); }

void AudioModule::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) Audio::Backend().Update(_world.GetTime().unscaledDeltaTime);
}

}  // namespace tf
