#pragma once
// What a tween needs from components that live in other engine folders (images, texts, canvas
// groups, audio sources, cameras, mesh renderers). They implement these small interfaces; the
// tween functions find them on an object with dynamic_cast and hold the component through a
// Handle<Component>, so a tween dies quietly when its component is destroyed.
// These are interfaces only, never components themselves.
#include "engine/core/math.h"

namespace tf {

// Opacity from 0 (invisible) to 1 (opaque): images, texts, canvas groups.
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

// Audio sources: volume from 0 to 1.
class IVolumeTarget {
 public:
  virtual ~IVolumeTarget() = default;
  virtual float GetVolume() const = 0;
  virtual void SetVolume(float volume) = 0;
};

// Orthographic cameras: half the height of the view in world units.
class IOrthoSizeTarget {
 public:
  virtual ~IOrthoSizeTarget() = default;
  virtual float GetOrthographicSize() const = 0;
  virtual void SetOrthographicSize(float size) = 0;
};

// Mesh renderers: how often the main texture repeats across the surface.
class ITilingTarget {
 public:
  virtual ~ITilingTarget() = default;
  virtual Vec2 GetTextureTiling() const = 0;
  virtual void SetTextureTiling(Vec2 tiling) = 0;
};

}  // namespace tf
