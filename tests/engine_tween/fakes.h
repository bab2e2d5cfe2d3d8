#pragma once
// Small stand-ins for the components that offer tweenable values, and a few helpers.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_targets.h"

namespace tf::test {

class FakeImage : public Component, public IAlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1.f;
};

class FakeSource : public Component, public IVolumeTarget {
 public:
  float GetVolume() const override { return volume; }
  void SetVolume(float v) override { volume = v; }
  float volume = 1.f;
};

class FakeCamera : public Component, public IOrthoSizeTarget {
 public:
  float GetOrthographicSize() const override { return size; }
  void SetOrthographicSize(float s) override { size = s; }
  float size = 12.f;
};

class FakeRenderer : public Component, public ITilingTarget {
 public:
  Vec2 GetTextureTiling() const override { return tiling; }
  void SetTextureTiling(Vec2 t) override { tiling = t; }
  Vec2 tiling{1.f, 1.f};
};

// Frames of a quarter second: exact in binary, so delays and durations end on known frames.
inline constexpr float kStep = 0.25f;

inline void Advance(World& world, float seconds, float step = kStep) {
  const int frames = static_cast<int>(seconds / step + 0.5f);
  for (int i = 0; i < frames; ++i) world.Step(step);
}

}  // namespace tf::test
