#include "engine/input/script_input.h"

#include <cctype>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/script.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tf {

namespace {

// The same bound as `wait`: a hold never turns into an endless run.
constexpr int64_t kMaxFrames = 10'000'000;

struct NamedDirection {
  const char* shortName;
  const char* longName;
  Vec2 offset;
};
constexpr NamedDirection kDirections[] = {
    {"UR", "UpRight", {1.f, 1.f}},    {"UL", "UpLeft", {-1.f, 1.f}}, {"DR", "DownRight", {1.f, -1.f}},
    {"DL", "DownLeft", {-1.f, -1.f}}, {"U", "Up", {0.f, 1.f}},       {"D", "Down", {0.f, -1.f}},
    {"L", "Left", {-1.f, 0.f}},       {"R", "Right", {1.f, 0.f}}};
constexpr const char* kDirectionList =
    "UR, UL, DR, DL, U, D, L, R, or UpRight, UpLeft, DownRight, DownLeft, Up, Down, Left, Right";

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool Arity(ScriptContext& ctx, const ScriptArgs& args, size_t min, size_t max, const char* usage) {
  if (args.size() >= min && args.size() <= max) return true;
  ctx.Fail(fmt::format("usage: {}", usage));
  return false;
}

Input& InputOf(ScriptContext& ctx) { return ctx.GetWorld().GetModule<Input>(); }

// The script's finger while it is down (left down by a press or a longswipe).
const Touch* HeldFinger(Input& input) {
  const Touch* t = input.FindTouch(ScriptInput::kFingerId);
  return t && !IsTouchFinished(t->phase) ? t : nullptr;
}

// A new gesture needs the finger up: pressing it again would only drag the held one.
bool FingerFree(ScriptContext& ctx) {
  if (!HeldFinger(InputOf(ctx))) return true;
  ctx.Fail("the finger is still down (from a press or a longswipe); lift it with lift or release first");
  return false;
}

std::optional<Vec2> ReadDirection(ScriptContext& ctx, const std::string& word) {
  if (auto offset = ScriptInput::SwipeOffset(word)) return offset;
  ctx.Fail(fmt::format("unknown direction '{}' (use {})", word, kDirectionList));
  return std::nullopt;
}

std::optional<double> ReadHold(ScriptContext& ctx, const std::string& word) {
  const auto s = ScriptNumber(word);
  if (s && *s >= 0 && *s / static_cast<double>(ctx.Step()) <= static_cast<double>(kMaxFrames)) return s;
  ctx.Fail(fmt::format("'{}' is not a number of seconds to hold (0 or more, at most {} frames)", word, kMaxFrames));
  return std::nullopt;
}

Rect ScreenRect(Input& input) { return {0.f, 0.f, input.ScreenSize().x, input.ScreenSize().y}; }

std::string Describe(const Rect& r) { return fmt::format("{}x{} pixels from ({}, {})", r.width, r.height, r.x, r.y); }

bool OnScreen(Vec2 p, const Rect& area) { return std::isfinite(p.x) && std::isfinite(p.y) && area.Contains(p); }

// Where the main camera shows a scene object: on its view and between its clip planes.
std::optional<Vec2> ThroughMainCamera(ScriptContext& ctx, const std::string& ref, Object& target) {
  Camera* camera = Camera::Main(ctx.GetWorld());
  if (!camera) {
    ctx.Fail(fmt::format("no main camera (an enabled camera on an active object tagged \"{}\") to tap '{}' through",
                         Camera::kMainCameraTag, ref));
    return std::nullopt;
  }
  const Vec3 s = camera->WorldToScreenPoint(target.GetTransform().Position());
  if (!(s.z >= camera->nearClipPlane && s.z <= camera->farClipPlane)) {
    ctx.Fail(fmt::format("'{}' is off screen: it lies {:.2f} in front of the main camera, outside its clip range {} to {}",
                         ref, s.z, camera->nearClipPlane, camera->farClipPlane));
    return std::nullopt;
  }
  const Rect view = camera->PixelRect();
  if (!OnScreen({s.x, s.y}, view)) {
    ctx.Fail(fmt::format("'{}' is off screen: the main camera shows it at ({:.1f}, {:.1f}), outside its view ({})", ref,
                         s.x, s.y, Describe(view)));
    return std::nullopt;
  }
  return Vec2{s.x, s.y};
}

// The middle of a user-interface element on the screen.
std::optional<Vec2> OnCanvas(ScriptContext& ctx, const std::string& ref, Object& target) {
  Input& input = InputOf(ctx);
  const Vec2 at = ui::ScreenRectOf(target, input.ScreenSize()).Center();
  if (OnScreen(at, ScreenRect(input))) return at;
  ctx.Fail(fmt::format("'{}' is off screen: its middle is at ({:.1f}, {:.1f}), outside the {}x{} screen", ref, at.x,
                       at.y, input.ScreenWidth(), input.ScreenHeight()));
  return std::nullopt;
}

std::optional<Vec2> ObjectPoint(ScriptContext& ctx, const std::string& ref) {
  Object* target = ctx.FindObject(ref);
  if (!target) {
    ctx.Fail(fmt::format("no object '{}'", ref));
    return std::nullopt;
  }
  if (target->GetComponentInParent<Canvas>()) return OnCanvas(ctx, ref, *target);
  return ThroughMainCamera(ctx, ref, *target);
}

// A screen pixel written as X Y, origin bottom-left; it must lie on the screen.
std::optional<Vec2> ReadPixel(ScriptContext& ctx, const std::string& xWord, const std::string& yWord) {
  const auto x = ScriptNumber(xWord);
  const auto y = ScriptNumber(yWord);
  if (!x || !y) {
    ctx.Fail(fmt::format("'{} {}' is not a screen point X Y in pixels", xWord, yWord));
    return std::nullopt;
  }
  Input& input = InputOf(ctx);
  // Checked before narrowing, so that a huge number never turns into a float out of range.
  const bool inside = *x >= 0 && *x < input.ScreenWidth() && *y >= 0 && *y < input.ScreenHeight();
  if (!inside) {
    ctx.Fail(fmt::format("({}, {}) is off the {}x{} screen", xWord, yWord, input.ScreenWidth(), input.ScreenHeight()));
    return std::nullopt;
  }
  return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// A finger down and up on one spot, played until the lift has been seen.
void TapAt(ScriptContext& ctx, Vec2 at) {
  Input& input = InputOf(ctx);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Began, at);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Ended, at);
  ctx.RunFrames(2);  // the press in one frame, the lift in the next
}

void Swipe(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "swipe DIRECTION")) return;
  const auto dir = ReadDirection(ctx, args[0]);
  if (!dir || !FingerFree(ctx)) return;
  Input& input = InputOf(ctx);
  const Vec2 start = input.ScreenSize() * 0.5f;
  const Vec2 end = start + *dir * ScriptInput::kFlickPixels;
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Began, start);
  ctx.RunFrames(1);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Moved, end);
  ctx.RunFrames(1);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Ended, end);
  ctx.RunFrames(1);
}

void LongSwipe(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 2, "longswipe DIRECTION [SECONDS]")) return;
  const auto dir = ReadDirection(ctx, args[0]);
  if (!dir) return;
  std::optional<double> hold;
  if (args.size() == 2 && !(hold = ReadHold(ctx, args[1]))) return;
  if (!FingerFree(ctx)) return;
  Input& input = InputOf(ctx);
  const Vec2 start = input.ScreenSize() * 0.5f;
  const Vec2 end = start + *dir * ScriptInput::kFlickPixels;
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Began, start);
  ctx.RunSeconds(ScriptInput::kRestSeconds);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Moved, end);
  ctx.RunFrames(1);
  if (!hold) return;  // left down for `release`
  ctx.RunSeconds(*hold);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Ended, end);
  ctx.RunFrames(1);
}

// Lifts the held finger where it is and plays the frame that sees it.
void LiftHeld(ScriptContext& ctx, const char* noFinger) {
  Input& input = InputOf(ctx);
  const Touch* held = HeldFinger(input);
  if (!held) return ctx.Fail(noFinger);
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Ended, held->position);
  ctx.RunFrames(1);
}

void Release(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 0, 0, "release")) return;
  LiftHeld(ctx, "no finger is down to release (release follows a longswipe without SECONDS or a press)");
}

// A held finger, step by step: press puts it down and plays one frame, drag moves it in one
// frame, lift takes it up. Between them `wait` rests it, so that a slow tap or a press that
// rests before it swipes reaches the recognizers as a hand would play it.
void Press(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 2, "press X Y | press OBJECT")) return;
  const auto at = args.size() == 2 ? ReadPixel(ctx, args[0], args[1]) : ObjectPoint(ctx, args[0]);
  if (!at || !FingerFree(ctx)) return;
  InputOf(ctx).FeedTouch(ScriptInput::kFingerId, TouchPhase::Began, *at);
  ctx.RunFrames(1);
}

void Drag(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 2, 2, "drag X Y")) return;
  const auto to = ReadPixel(ctx, args[0], args[1]);
  if (!to) return;
  Input& input = InputOf(ctx);
  if (!HeldFinger(input)) return ctx.Fail("no finger is down to drag (press puts one down)");
  input.FeedTouch(ScriptInput::kFingerId, TouchPhase::Moved, *to);
  ctx.RunFrames(1);
}

void Lift(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 0, 0, "lift")) return;
  LiftHeld(ctx, "no finger is down to lift (press puts one down)");
}

void Tap(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "tap OBJECT")) return;
  const auto at = ObjectPoint(ctx, args[0]);
  if (at && FingerFree(ctx)) TapAt(ctx, *at);
}

void TapXY(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 2, 2, "tapxy X Y")) return;
  const auto at = ReadPixel(ctx, args[0], args[1]);
  if (at && FingerFree(ctx)) TapAt(ctx, *at);
}

void DoubleTap(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "doubletap OBJECT")) return;
  const auto at = ObjectPoint(ctx, args[0]);
  if (!at || !FingerFree(ctx)) return;
  TapAt(ctx, *at);
  TapAt(ctx, *at);  // the second comes down one frame after the first lifted
}

const bool kRegistered = [] {
  ScriptCommands::Register("swipe", Swipe);
  ScriptCommands::Register("longswipe", LongSwipe);
  ScriptCommands::Register("release", Release);
  ScriptCommands::Register("press", Press);
  ScriptCommands::Register("drag", Drag);
  ScriptCommands::Register("lift", Lift);
  ScriptCommands::Register("tap", Tap);
  ScriptCommands::Register("tapxy", TapXY);
  ScriptCommands::Register("doubletap", DoubleTap);
  return true;
}();

}  // namespace

std::optional<Vec2> ScriptInput::SwipeOffset(std::string_view word) {
  for (const NamedDirection& d : kDirections) {
    if (SameWord(word, d.shortName) || SameWord(word, d.longName)) return d.offset;
  }
  return std::nullopt;
}

}  // namespace tf
