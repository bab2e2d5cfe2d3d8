/*
 * Poses a character procedurally and turns the pose into coloured primitives. JointsFor maps a
 * pose and a normalised time to joint values, often by taking a shared shape such as Walk or Kneel
 * and overriding what differs. BuildFigure then chains matrices from the root to the hips, and
 * from there to each leg and to the upper body with its arms and head, so turning one joint
 * carries along what hangs from it. No state is kept between calls.
 */
#include "platform/render/figure.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tf::platform {

namespace {
constexpr float kTwoPi = 6.2831853f;

// Only `text` is lower-cased, so `word` must already be in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool ContainsNoCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// Eases in and out, with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, while 0.5 stays
// 0.5.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

Mat4 Translate(const Mat4& m, Vec3 v) { return glm::translate(m, v); }
Mat4 Scale(const Mat4& m, Vec3 v) { return glm::scale(m, v); }
// A limb hangs down its -y; swinging it forward turns that end towards +z.
Mat4 Swing(const Mat4& m, float degrees) { return glm::rotate(m, glm::radians(-degrees), Vec3{1, 0, 0}); }
// Tips the upper body (which rises along +y) forward.
Mat4 Tip(const Mat4& m, float degrees) { return glm::rotate(m, glm::radians(degrees), Vec3{1, 0, 0}); }
Mat4 Roll(const Mat4& m, float degrees) { return glm::rotate(m, glm::radians(degrees), Vec3{0, 0, 1}); }

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A limb segment of this length and thickness hanging from the pivot.
void AddLimb(const Mat4& pivot, float length, float thickness, Color color, std::vector<BodyPart>& out) {
  // The capsule mesh is 2 high and 1 wide, so y is scaled by half the length and x and z by the
  // full thickness. An arm of length 0.3 gets 0.15 and spans 0 to -0.3 below its pivot.
  out.push_back({PrimitiveMesh::Capsule, Scale(Translate(pivot, {0.f, -length * 0.5f, 0.f}), {thickness, length * 0.5f, thickness}), color});
}

FigureJoints Standing() { return {}; }

FigureJoints Walk(float time, bool mirrored, float amplitude) {
  FigureJoints j;
  // Half a cycle of offset flips the sign of the sine, which swaps the two sides.
  const float phase = kTwoPi * time + (mirrored ? 3.1415926f : 0.f);
  const float s = std::sin(phase);
  // At time 0.25 with amplitude 30, unmirrored, the sine is 1: hips at 30 and -30, the second knee
  // at 36, shoulders at -24 and 24, so each arm opposes the leg on its side.
  j.hip[0] = amplitude * s;
  j.hip[1] = -amplitude * s;
  // The leg swinging back folds its knee.
  j.knee[0] = std::max(0.f, -s) * amplitude * 1.2f;
  j.knee[1] = std::max(0.f, s) * amplitude * 1.2f;
  j.shoulder[0] = -0.8f * amplitude * s;
  j.shoulder[1] = 0.8f * amplitude * s;
  j.drop = -0.025f * std::abs(s);
  return j;
}

FigureJoints Kneel() {
  FigureJoints j;
  j.hip[0] = 90.f;  // front leg: thigh level, shin straight down
  j.knee[0] = 90.f;
  j.hip[1] = 0.f;  // back leg: knee on the ground, shin rising back to the tucked toes
  j.knee[1] = 105.f;
  // Puts the hips at 0.48 - 0.24 = 0.24: one shin above the ground for the front foot, one thigh
  // above it for the back knee.
  j.drop = -kFigureThigh;
  j.lean = 8.f;
  j.shoulder[0] = j.shoulder[1] = 15.f;
  return j;
}

// Does not clamp t. A field added to FigureJoints must be blended here too, or the result keeps
// its default.
FigureJoints Mix(const FigureJoints& a, const FigureJoints& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  FigureJoints j;
  j.drop = mix(a.drop, b.drop);
  j.lean = mix(a.lean, b.lean);
  for (int i = 0; i < 2; ++i) {
    j.hip[i] = mix(a.hip[i], b.hip[i]);
    j.knee[i] = mix(a.knee[i], b.knee[i]);
    j.shoulder[i] = mix(a.shoulder[i], b.shoulder[i]);
    j.spread[i] = mix(a.spread[i], b.spread[i]);
  }
  j.head = mix(a.head, b.head);
  j.shake = mix(a.shake, b.shake);
  j.scale = mix(a.scale, b.scale);
  return j;
}
}  // namespace

FigureStyle StyleForAvatar(std::string_view avatar, Color shirt) {
  FigureStyle s;
  s.shirt = shirt;
  s.trousers = Shade(shirt, 0.45f);
  s.trousers.r += 0.08f;
  s.trousers.g += 0.1f;
  s.trousers.b += 0.18f;
  s.female = ContainsNoCase(avatar, "female");
  return s;
}

FigureJoints JointsFor(FigurePose pose, float time, bool mirrored) {
  // One-off moves hold their end value after time 1; the cyclic poses use the raw time, since the
  // sine repeats by itself.
  const float once = std::clamp(time, 0.f, 1.f);
  switch (pose) {
    case FigurePose::Idle: {
      FigureJoints j = Standing();
      j.drop = -0.006f * (1.f + std::sin(kTwoPi * time));  // breathing
      return j;
    }
    case FigurePose::Walking:
      return Walk(time, mirrored, 30.f);
    case FigurePose::Pushing: {
      FigureJoints j = Walk(time, mirrored, 18.f);
      j.lean = 24.f;
      j.shoulder[0] = j.shoulder[1] = 70.f;  // hands on the rock
      j.spread[0] = j.spread[1] = 4.f;
      return j;
    }
    case FigurePose::Kneeling:
      return Kneel();
    case FigurePose::Sitting: {
      FigureJoints j;
      j.hip[0] = j.hip[1] = 105.f;  // knees up in front, feet on the ground
      // The hips sit at 0.07, the knee is 0.062 higher, and the shin at 105 - 48 = 57 degrees
      // drops 0.131, so the ankle ends almost exactly at ground level.
      j.knee[0] = j.knee[1] = 48.f;
      j.drop = -(kFigureHipHeight - 0.07f);
      j.lean = -8.f;
      j.shoulder[0] = j.shoulder[1] = -25.f;  // leaning on the hands
      j.spread[0] = j.spread[1] = 18.f;
      return j;
    }
    case FigurePose::HoldingDown: {
      FigureJoints j = Kneel();
      j.lean = 50.f;
      j.shoulder[0] = j.shoulder[1] = -25.f;  // arms straight down to the tile
      j.head = 15.f;
      return j;
    }
    case FigurePose::Scared: {
      FigureJoints j;
      j.lean = -10.f;
      j.shoulder[0] = j.shoulder[1] = 155.f;
      j.spread[0] = j.spread[1] = 25.f;
      j.knee[0] = j.knee[1] = 12.f;
      j.drop = -0.02f;
      j.shake = 0.012f * std::sin(kTwoPi * time * 14.f);
      return j;
    }
    case FigurePose::WalkingAway: {
      // Three walking cycles per pass. The scale reaches 0 at time 1 and stays there.
      FigureJoints j = Walk(time * 3.f, mirrored, 26.f);
      j.scale = 1.f - Smooth(once);
      return j;
    }
    case FigurePose::StandingUp:
      return Mix(Kneel(), Standing(), Smooth(once));
    case FigurePose::LookingDown: {
      FigureJoints j = Standing();
      j.head = 35.f;
      return j;
    }
  }
  return Standing();
}

void BuildFigure(const FigureJoints& j, const FigureStyle& style, std::vector<BodyPart>& out) {
  // Shake is applied outside the scale, so it stays in world units while the figure shrinks
  // towards its feet. A negative scale would turn the figure inside out, hence the floor of 0.
  const Mat4 root = Scale(Translate(Mat4{1.f}, {j.shake, 0.f, 0.f}), Vec3{std::max(j.scale, 0.f)});
  const Mat4 hips = Translate(root, {0.f, kFigureHipHeight + j.drop, 0.f});
  const float legWidth = 0.12f;
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.085f : 0.085f;
    const Mat4 hip = Swing(Translate(hips, {x, 0.f, 0.f}), j.hip[side]);
    // The extra 0.03 runs past the knee into the shin, which covers the gap when the knee bends.
    AddLimb(hip, kFigureThigh + 0.03f, legWidth, style.trousers, out);
    const Mat4 knee = Swing(Translate(hip, {0.f, -kFigureThigh, 0.f}), -j.knee[side]);
    AddLimb(knee, kFigureShin, legWidth * 0.92f, style.trousers, out);
    // A shoe, kept near level by the ankle (up to a point: kneeling, the toes stay tucked).
    const float level = std::clamp(j.hip[side] - j.knee[side], -50.f, 50.f);
    const Mat4 ankle = Swing(Translate(knee, {0.f, -kFigureShin, 0.f}), level);
    out.push_back({PrimitiveMesh::Sphere, Scale(Translate(ankle, {0.f, 0.f, 0.03f}), {0.12f, 0.07f, 0.17f}), Shade(style.trousers, 0.6f)});
  }
  const Mat4 body = Tip(hips, j.lean);
  out.push_back({PrimitiveMesh::Cube, Scale(Translate(body, {0.f, 0.17f, 0.f}), {0.32f, 0.36f, 0.2f}), style.shirt});
  if (style.female) {
    out.push_back({PrimitiveMesh::Cylinder, Scale(Translate(body, {0.f, 0.0f, 0.f}), {0.38f, 0.09f, 0.28f}), Shade(style.shirt, 0.8f)});
  }
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.205f : 0.205f;
    // The roll's sign follows the side, so a positive spread moves either arm outwards.
    const Mat4 shoulder = Roll(Swing(Translate(body, {x, 0.31f, 0.f}), j.shoulder[side]), side == 0 ? -j.spread[side] : j.spread[side]);
    AddLimb(shoulder, 0.3f, 0.095f, style.shirt, out);
    out.push_back({PrimitiveMesh::Sphere, Scale(Translate(shoulder, {0.f, -0.31f, 0.f}), Vec3{0.085f}), style.skin});
  }
  const Mat4 neck = Tip(Translate(body, {0.f, 0.36f, 0.f}), j.head);
  const Mat4 head = Translate(neck, {0.f, 0.15f, 0.f});
  out.push_back({PrimitiveMesh::Sphere, Scale(head, Vec3{0.29f}), style.skin});
  for (float x : {-0.055f, 0.055f}) {
    out.push_back({PrimitiveMesh::Sphere, Scale(Translate(head, {x, 0.015f, 0.128f}), {0.045f, 0.055f, 0.03f}), {0.1f, 0.08f, 0.08f, 1.f}});
  }
  // Set back by 0.035 and a little wider than the head, the hair covers the crown and leaves the
  // face clear.
  out.push_back({PrimitiveMesh::Sphere, Scale(Translate(head, {0.f, 0.07f, -0.035f}), {0.3f, 0.19f, 0.28f}), style.hair});
  if (style.female) {
    out.push_back({PrimitiveMesh::Sphere, Scale(Translate(head, {0.f, -0.01f, -0.14f}), {0.2f, 0.26f, 0.14f}), style.hair});
  }
}

}  // namespace tf::platform
