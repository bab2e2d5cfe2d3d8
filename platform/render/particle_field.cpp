/*
 * Gives each particle system a pool of particles and turns the live ones into sprites. Advance
 * finds or makes the field of each system passed in, steps it, and drops the fields of systems not
 * passed this time. Step ages the particles and converts the rate into whole emissions for Emit.
 * Collect reads the result, so it belongs after Advance. Random values come from a hash of seed
 * and particle number, so no generator state is kept.
 */
#include "platform/render/particle_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace tf::platform {

namespace {
// A small integer hash: the same system and particle number always give the same particle.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(uint32_t seed, uint32_t n, uint32_t salt) {
  // 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return float(Hash(seed * 9781U + n * 6271U + salt * 31337U) & 0xffffffU) / float(0x1000000);
}

size_t PoolSize(const ParticleSystem& s) {
  // Rate 20 and lifetime 1.5 give 30 + 4 = 34 slots. The cap of 1e6 below keeps a huge product
  // within size_t's range for the cast.
  const float wanted = std::max(0.f, s.emissionRateMultiplier) * std::max(0.f, s.startLifetime) + 4.f;
  return std::min(ParticleField::kMaxParticlesPerSystem, static_cast<size_t>(std::ceil(std::min(wanted, 1e6f))));
}
}  // namespace

// The reference holds only until the next call, which may grow _fields.
ParticleField::Field& ParticleField::FieldFor(ParticleSystem& system) {
  for (Field& f : _fields) {
    if (f.system.Get() == &system) return f;
  }
  Field f;
  f.system = Handle<ParticleSystem>(&system);
  f.seed = _nextSeed++;
  f.particles.reserve(PoolSize(system));
  _fields.push_back(std::move(f));
  return _fields.back();
}

void ParticleField::Advance(const std::vector<ParticleSystem*>& systems, const std::vector<Color>& colors, float dt) {
  for (Field& f : _fields) f.seen = false;
  for (size_t i = 0; i < systems.size(); ++i) {
    Field& f = FieldFor(*systems[i]);
    f.seen = true;
    f.color = i < colors.size() ? colors[i] : kDefaultColor;
    Step(f, *systems[i], dt);
  }
  // A system destroyed or switched off takes its particles with it.
  _fields.erase(std::remove_if(_fields.begin(), _fields.end(), [](const Field& f) { return !f.seen || !f.system.Get(); }),
                _fields.end());
}

void ParticleField::Step(Field& f, ParticleSystem& s, float dt) {
  if (!s.IsPlaying()) {
    f.particles.clear();
    f.emitCredit = 0.f;
    return;
  }
  const float step = std::max(0.f, dt * s.simulationSpeed);
  // The floor keeps Collect from dividing an age by zero.
  f.lifetime = std::max(0.01f, s.startLifetime);
  for (Particle& p : f.particles) {
    p.age += step;
    p.position += p.velocity * step;
    p.velocity *= std::exp(-0.6f * step);  // the air slows them
  }
  if (!s.IsEmitting()) return;
  // Fractions carry over: rate 30 for a step of 0.05 adds 1.5, so one particle is emitted and 0.5
  // waits.
  f.emitCredit += std::max(0.f, s.emissionRateMultiplier) * step;
  const Vec3 origin = s.GetTransform().Position();
  int budget = static_cast<int>(kMaxParticlesPerSystem);  // a huge step emits a pool's worth at most
  while (f.emitCredit >= 1.f && budget-- > 0) {
    f.emitCredit -= 1.f;
    Emit(f, s, origin);
  }
  // Drops the backlog, or the following frames could each emit a full budget again.
  if (budget <= 0) f.emitCredit = 0.f;
}

void ParticleField::Emit(Field& f, const ParticleSystem& s, Vec3 origin) {
  const uint32_t n = f.emitted++;
  const float angle = 6.2831853f * Unit(f.seed, n, 1);
  const float spread = 0.45f * Unit(f.seed, n, 2);
  const float speed = 0.5f + 0.7f * Unit(f.seed, n, 3);
  // With y at 1 and less than 0.45 sideways, the cone stays within about 24 degrees of vertical.
  const Vec3 dir = glm::normalize(Vec3{std::cos(angle) * spread, 1.f, std::sin(angle) * spread});
  Particle p{origin, dir * speed, 0.f, kBaseSize * std::max(0.f, s.startSizeMultiplier) * (0.7f + 0.6f * Unit(f.seed, n, 4))};
  // Expired particles are reused first, then the oldest.
  for (Particle& old : f.particles) {
    if (old.age >= f.lifetime) {
      old = p;
      return;
    }
  }
  // Stops at the capacity, so adding a particle never reallocates.
  if (f.particles.size() < f.particles.capacity()) {
    f.particles.push_back(p);
    return;
  }
  if (f.particles.empty()) return;
  f.particles[f.next % f.particles.size()] = p;
  f.next = (f.next + 1) % f.particles.size();
}

void ParticleField::Collect(std::vector<PointSprite>& out) const {
  for (const Field& f : _fields) {
    for (const Particle& p : f.particles) {
      if (p.age >= f.lifetime) continue;
      const float t = p.age / f.lifetime;
      Color c = f.color;
      // The alpha factor is 0.2 at t = 0, 0.81 at 0.1 where the fade in ends, and 0.25 at 0.5.
      c.a *= (1.f - t) * (1.f - t) * std::min(1.f, t * 8.f + 0.2f);  // quick fade in, slow fade out
      out.push_back({p.position, p.size * (1.f + 0.6f * t), c});
    }
  }
}

size_t ParticleField::LiveParticles() const {
  size_t n = 0;
  for (const Field& f : _fields) {
    for (const Particle& p : f.particles) n += p.age < f.lifetime ? 1 : 0;
  }
  return n;
}

}  // namespace tf::platform
