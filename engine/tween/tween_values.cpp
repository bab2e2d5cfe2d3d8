/*
 * Reads, blends and writes a tween's value, packing it into the same Vec4 pair, from and to,
 * whatever its kind. ResolveStartAndEnd has to come first: it reads the target and fills the pair,
 * which ApplyProgress then blends and hands to WriteValue. ShiftLoops moves the pair along for
 * incremental loops. Shakes and paths differ: they compute a point from `from` and their own
 * settings. Targets are used without a check, so TargetsGone has to be asked beforehand.
 */
#include "engine/tween/tween_values.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace tf {

namespace {

Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const Vec4& v) { return glm::normalize(Quat(v.w, v.x, v.y, v.z)); }

Quat SlerpShortest(Quat a, Quat b, float e) {
  if (glm::dot(a, b) < 0.f) b = -b;  // the same orientation, the short way round
  return glm::normalize(glm::slerp(a, b, e));
}

// Repeats the rotation q k times by scaling its angle: 30 degrees with k = -2 gives -60. A tiny
// angle has no dependable axis, so it counts as no rotation; the negated test catches NaN too.
Quat QuatPower(const Quat& q, double k) {
  const float angle = glm::angle(q);
  if (!(angle > 1e-7f)) return Quat{1.f, 0.f, 0.f, 0.f};
  return glm::angleAxis(static_cast<float>(angle * k), glm::axis(q));
}

// Tells whether from and to hold quaternions; the other rotation modes hold Euler degrees, which
// blend as plain numbers.
bool IsShortestRotation(const TweenData& t) {
  return (t.kind == TweenKind::Rotation || t.kind == TweenKind::LocalRotation) && t.rotateMode == RotateMode::Shortest;
}

Vec3 Snap(const TweenData& t, Vec3 v) { return t.snapping ? glm::round(v) : v; }
float Snap(const TweenData& t, float v) { return t.snapping ? std::round(v) : v; }

Transform& TargetTransform(const TweenData& t) { return t.target.handle.Get()->GetTransform(); }

// Single numbers travel in x with the rest zero, and WriteValue must unpack the same layout. A
// Float tween without a getter starts from 0.
Vec4 ReadValue(const TweenData& t) {
  switch (t.kind) {
    case TweenKind::Position:
    case TweenKind::Shake:
    case TweenKind::Path: return Vec4(TargetTransform(t).Position(), 0.f);
    case TweenKind::LocalPosition: return Vec4(TargetTransform(t).LocalPosition(), 0.f);
    case TweenKind::PositionY: return Vec4(TargetTransform(t).Position().y, 0.f, 0.f, 0.f);
    case TweenKind::LocalPositionY: return Vec4(TargetTransform(t).LocalPosition().y, 0.f, 0.f, 0.f);
    case TweenKind::Rotation: {
      const Quat q = TargetTransform(t).Rotation();
      return t.rotateMode == RotateMode::Shortest ? FromQuat(q) : Vec4(EulerDegreesFromQuat(q), 0.f);
    }
    case TweenKind::LocalRotation: {
      const Quat q = TargetTransform(t).LocalRotation();
      return t.rotateMode == RotateMode::Shortest ? FromQuat(q) : Vec4(EulerDegreesFromQuat(q), 0.f);
    }
    case TweenKind::Scale: return Vec4(TargetTransform(t).LocalScale(), 0.f);
    case TweenKind::Alpha: return Vec4(t.iface.alpha->GetAlpha(), 0.f, 0.f, 0.f);
    case TweenKind::Volume: return Vec4(t.iface.volume->GetVolume(), 0.f, 0.f, 0.f);
    case TweenKind::OrthoSize: return Vec4(t.iface.ortho->GetOrthographicSize(), 0.f, 0.f, 0.f);
    case TweenKind::Tiling: return Vec4(t.iface.tiling->GetTextureTiling(), 0.f, 0.f);
    case TweenKind::Float: return Vec4(t.getter ? t.getter() : 0.f, 0.f, 0.f, 0.f);
  }
  return Vec4{0.f};
}

void WriteValue(TweenData& t, const Vec4& v) {
  switch (t.kind) {
    case TweenKind::Position:
    case TweenKind::Shake:
    case TweenKind::Path: TargetTransform(t).SetPosition(Snap(t, Vec3(v))); return;
    case TweenKind::LocalPosition: TargetTransform(t).SetLocalPosition(Snap(t, Vec3(v))); return;
    case TweenKind::PositionY: {
      Transform& tr = TargetTransform(t);
      Vec3 p = tr.Position();
      // Only y is replaced. The other axes are read afresh at each write, so whatever else moves
      // the object along them keeps its effect.
      p.y = Snap(t, v.x);
      tr.SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionY: {
      Transform& tr = TargetTransform(t);
      Vec3 p = tr.LocalPosition();
      p.y = Snap(t, v.x);
      tr.SetLocalPosition(p);
      return;
    }
    case TweenKind::Rotation:
      TargetTransform(t).SetRotation(t.rotateMode == RotateMode::Shortest ? ToQuat(v) : QuatFromEulerDegrees(Vec3(v)));
      return;
    case TweenKind::LocalRotation:
      TargetTransform(t).SetLocalRotation(t.rotateMode == RotateMode::Shortest ? ToQuat(v)
                                                                               : QuatFromEulerDegrees(Vec3(v)));
      return;
    case TweenKind::Scale: TargetTransform(t).SetLocalScale(Snap(t, Vec3(v))); return;
    case TweenKind::Alpha: t.iface.alpha->SetAlpha(v.x); return;
    case TweenKind::Volume: t.iface.volume->SetVolume(v.x); return;
    case TweenKind::OrthoSize: t.iface.ortho->SetOrthographicSize(v.x); return;
    case TweenKind::Tiling: t.iface.tiling->SetTextureTiling(Vec2(v)); return;
    case TweenKind::Float:
      if (t.setter) t.setter(v.x);
      return;
  }
}

// Small deterministic noise: the same tween shakes the same way in every run.
float Noise(uint32_t seed, uint32_t k, uint32_t salt) {
  uint32_t h = seed * 0x9E3779B1u ^ (k + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the largest result stays just below 1 instead of rounding up
  // to it.
  return static_cast<float>(h >> 8) / 16777216.f;  // [0, 1)
}

// An even height z and an even angle around it spread the directions evenly over the sphere. It
// uses up salt and salt + 1, so separate uses need salts at least two apart.
Vec3 NoiseDirection(uint32_t seed, uint32_t k, uint32_t salt) {
  const float z = Noise(seed, k, salt) * 2.f - 1.f;
  const float a = Noise(seed, k, salt + 1) * 6.2831853f;
  const float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Vibrato counts moves per second: 10 over 0.5 s gives 5 segments. The upper bound keeps the cast
// to int in range.
int ShakeSegments(const ShakeSettings& s, float duration) {
  const float n = s.vibrato * duration;
  if (!(n >= 2.f)) return 2;  // at least out and back; also NaN
  return static_cast<int>(std::min(n, 1.0e6f));
}

Vec3 ShakePoint(const ShakeSettings& s, int k, int segments) {
  // Both ends are the origin itself, so a shake starts and stops without a jump.
  if (k <= 0 || k >= segments) return Vec3{0.f};
  // Each move heads roughly back the way the previous one came, turned by up to `randomness`.
  Vec3 base = NoiseDirection(s.seed, 0, 11);
  for (int i = 0; i < 3; ++i) {
    if (s.strength[i] == 0.f) base[i] = 0.f;  // favour the axes that may move
  }
  // With no strength on any axis nothing is left to normalize; x then serves as direction and is
  // multiplied by zero strength below.
  if (glm::length(base) < 1e-4f) base = Vec3{1.f, 0.f, 0.f};
  base = glm::normalize(base);
  // Noise of 0.75 with a randomness of 90 turns by 45 degrees; 0.25 turns by -45.
  const float turn = glm::radians((Noise(s.seed, static_cast<uint32_t>(k), 3) * 2.f - 1.f) * s.randomness);
  Vec3 dir = glm::angleAxis(turn, NoiseDirection(s.seed, static_cast<uint32_t>(k), 5)) * base;
  for (int i = 0; i < 3; ++i) {
    if (s.strength[i] == 0.f) dir[i] = 0.f;  // the turn may not lead onto an axis that stays still
  }
  dir = glm::length(dir) < 1e-4f ? base : glm::normalize(dir);
  const float sign = (k % 2 == 1) ? 1.f : -1.f;
  // With 5 segments the points 1 to 4 keep 0.8, 0.6, 0.4 and 0.2 of the strength.
  const float fade = s.fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.f;
  return sign * fade * dir * s.strength;  // |dir| = 1, so each axis stays within its strength
}

// Relative waypoints count from the start, not from the previous waypoint: from x = 1, offsets 2
// and 3 lead to x = 3 and 4.
Vec3 PathBase(const TweenData& t, size_t i) { return t.relative ? Vec3(t.from) + t.path[i] : t.path[i]; }

}  // namespace

bool TargetsGone(const TweenData& t) { return t.target.Gone() || t.component.Gone() || t.owner.Gone(); }

void ResolveStartAndEnd(TweenData& t) {
  t.from = ReadValue(t);
  if (IsShortestRotation(t)) {
    const Vec3 end = Vec3(t.endValue);
    // A relative turn is added in Euler degrees to the start's angles, not composed as a
    // quaternion.
    const Vec3 euler = t.relative ? EulerDegreesFromQuat(ToQuat(t.from)) + end : end;
    t.to = FromQuat(QuatFromEulerDegrees(euler));
  } else if (t.kind == TweenKind::Shake || t.kind == TweenKind::Path) {
    t.to = Vec4{0.f};  // the shift of incremental path loops
  } else {
    t.to = t.relative ? t.from + t.endValue : t.endValue;
  }
  // ShiftLoops changes from and to, so a restart needs these copies to return to the first loop
  // without reading the target again.
  t.startFrom = t.from;
  t.startTo = t.to;
}

// Progress outside 0..1 extrapolates in mix, while ShakeOffset and PathPoint clamp it.
void ApplyProgress(TweenData& t, float e) {
  if (IsShortestRotation(t)) {
    WriteValue(t, FromQuat(SlerpShortest(ToQuat(t.from), ToQuat(t.to), e)));
  } else if (t.kind == TweenKind::Shake) {
    WriteValue(t, Vec4(Vec3(t.from) + ShakeOffset(t.shake, t.duration, e), 0.f));
  } else if (t.kind == TweenKind::Path) {
    WriteValue(t, Vec4(PathPoint(t, e), 0.f));
  } else {
    WriteValue(t, glm::mix(t.from, t.to, e));
  }
}

void ShiftLoops(TweenData& t, double loops) {
  if (loops == 0.0 || t.loopType != LoopType::Incremental || t.kind == TweenKind::Shake) return;
  if (t.kind == TweenKind::Path) {
    if (t.path.empty()) return;
    // One loop is worth the way from the start to the last waypoint. The sum gathers in `to`,
    // because `from` must stay put as the base of relative waypoints.
    const Vec3 span = PathBase(t, t.path.size() - 1) - Vec3(t.from);
    t.to += Vec4(span * static_cast<float>(loops), 0.f);
    return;
  }
  if (IsShortestRotation(t)) {
    const Quat from = ToQuat(t.from);
    // The turn from start to end, repeated `loops` times, is applied to both ends, so the next
    // loop begins where the last one stopped.
    const Quat step = QuatPower(ToQuat(t.to) * glm::inverse(from), loops);
    t.from = FromQuat(glm::normalize(step * from));
    t.to = FromQuat(glm::normalize(step * ToQuat(t.to)));
    return;
  }
  // From 2 to 5, two loops give d = 6 and the pair becomes 8 and 11. Taking d first matters, as
  // changing `from` would alter the difference.
  const Vec4 d = (t.to - t.from) * static_cast<float>(loops);
  t.from += d;
  t.to += d;
}

Vec3 ShakeOffset(const ShakeSettings& s, float duration, float p) {
  const int segments = ShakeSegments(s, duration);
  const float f = std::clamp(p, 0.f, 1.f) * static_cast<float>(segments);
  // At p = 1 with 5 segments f is 5; the limit keeps k at 4 with a blend of 1, which lands on the
  // closing zero point.
  const int k = std::min(static_cast<int>(f), segments - 1);
  return glm::mix(ShakePoint(s, k, segments), ShakePoint(s, k + 1, segments), f - static_cast<float>(k));
}

// Measures the path first, then walks it. From the origin through (3,0,0) and (3,1,0) the total is
// 4, so e = 0.875 leaves 3.5: the first segment takes 3 and the result is (3,0.5,0).
Vec3 PathPoint(const TweenData& t, float e) {
  const Vec3 shift = Vec3(t.to);
  Vec3 a = Vec3(t.from);
  if (t.path.empty()) return a + shift;
  float total = 0.f;
  for (size_t i = 0; i < t.path.size(); ++i) {
    const Vec3 b = PathBase(t, i);
    total += glm::length(b - a);
    a = b;
  }
  // Constant speed along the whole path: walk the segments to the distance reached.
  float left = std::clamp(e, 0.f, 1.f) * total;
  a = Vec3(t.from);
  for (size_t i = 0; i < t.path.size(); ++i) {
    const Vec3 b = PathBase(t, i);
    const float len = glm::length(b - a);
    // Waypoints that coincide make a segment of length 0, which is skipped to avoid dividing by
    // zero.
    if (left <= len && len > 0.f) return glm::mix(a, b, left / len) + shift;
    left -= len;
    a = b;
  }
  // Reached when rounding leaves a remainder after the last segment, or when the whole path has no
  // length.
  return PathBase(t, t.path.size() - 1) + shift;
}

}  // namespace tf
