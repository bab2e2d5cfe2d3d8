#pragma once
// The particles that the engine's particle systems stand for. A system is state only (playing,
// emitting, rates); the front end gives it particles: emitted at the system's world position
// while it emits, rising in a soft cone, fading out over their lifetime. Each system keeps a
// fixed pool sized from its rate and lifetime, so a steady effect allocates nothing.
//
// A particle's colour is the MeshRenderer colour on the system's object when it has one (that
// renderer then draws nothing itself), warm white otherwise. A particle is the start-size
// multiplier across, in world units (give or take a little, each its own).
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"

namespace tf::platform {

struct PointSprite {
  Vec3 position{0.f};
  float size = 0.f;  // world units across
  Color color;
};

class ParticleField {
 public:
  static constexpr size_t kMaxParticlesPerSystem = 512;
  static constexpr float kBaseSize = 1.f;  // world units at a start-size multiplier of 1
  static constexpr Color kDefaultColor{1.f, 0.86f, 0.55f, 1.f};

  // Advances every system seen this frame by the frame's scaled time; systems gone from the
  // world are dropped with their particles.
  void Advance(const std::vector<ParticleSystem*>& systems, const std::vector<Color>& colors, float deltaTime);
  void Collect(std::vector<PointSprite>& out) const;
  size_t SystemCount() const { return _fields.size(); }
  size_t LiveParticles() const;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float size;
  };
  struct Field {
    Handle<ParticleSystem> system;
    uint32_t seed = 0;
    uint32_t emitted = 0;
    float emitCredit = 0.f;
    float lifetime = 1.f;
    Color color;
    std::vector<Particle> particles;  // capacity fixed at creation
    size_t next = 0;                  // the slot to reuse once the pool is full
    bool seen = false;
  };
  Field& FieldFor(ParticleSystem& system);
  void Step(Field& field, ParticleSystem& system, float dt);
  void Emit(Field& field, const ParticleSystem& system, Vec3 origin);

  std::vector<Field> _fields;
  uint32_t _nextSeed = 1;
};

}  // namespace tf::platform
