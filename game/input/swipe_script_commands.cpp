// Script commands that play swipes through the real touch input and gesture recognizers, so a
// headless run moves the player exactly as a finger would:
//   swipe DIRECTION               a quick flick (UpRight, UpLeft, DownRight, DownLeft, or a
//                                 straight Up, Down, Left, Right)
//   longswipe DIRECTION SECONDS   press, rest past the long press, swipe without lifting, hold
//                                 for SECONDS, then lift
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/data/script.h"
#include "engine/input/input.h"
#include "game/input/swipes.h"

namespace tf {

namespace {

constexpr float kFlickPixels = 150.f;
// Long enough for the long-press recognizer to begin and report executing.
constexpr double kRestSeconds = Swipes::kLongPressMinimumDuration + 0.1;

std::optional<Vec2> ScreenDirection(const std::string& word) {
  struct Entry {
    const char* name;
    Vec2 delta;
  };
  static const Entry kTable[] = {{"UpRight", {1.f, 1.f}},    {"UpLeft", {-1.f, 1.f}}, {"DownRight", {1.f, -1.f}},
                                 {"DownLeft", {-1.f, -1.f}}, {"Up", {0.f, 1.f}},      {"Down", {0.f, -1.f}},
                                 {"Left", {-1.f, 0.f}},      {"Right", {1.f, 0.f}}};
  for (const Entry& e : kTable) {
    if (word == e.name) return e.delta;
  }
  return std::nullopt;
}

constexpr const char* kDirections = "UpRight, UpLeft, DownRight, DownLeft, Up, Down, Left or Right";

void SwipeCommand(ScriptContext& ctx, const ScriptArgs& args) {
  if (args.size() != 1) return ctx.Fail("usage: swipe DIRECTION");
  const std::optional<Vec2> dir = ScreenDirection(args[0]);
  if (!dir) return ctx.Fail("unknown direction '" + args[0] + "' (" + kDirections + ")");
  Input& input = ctx.GetWorld().GetModule<Input>();
  const Vec2 start = input.ScreenSize() * 0.5f;
  const Vec2 end = start + *dir * kFlickPixels;
  input.FeedTouch(0, TouchPhase::Began, start);
  ctx.RunFrames(1);
  input.FeedTouch(0, TouchPhase::Moved, end);
  ctx.RunFrames(1);
  input.FeedTouch(0, TouchPhase::Ended, end);
  ctx.RunFrames(1);
}

void LongSwipeCommand(ScriptContext& ctx, const ScriptArgs& args) {
  if (args.size() != 2) return ctx.Fail("usage: longswipe DIRECTION SECONDS");
  const std::optional<Vec2> dir = ScreenDirection(args[0]);
  if (!dir) return ctx.Fail("unknown direction '" + args[0] + "' (" + kDirections + ")");
  const std::optional<double> hold = ScriptNumber(args[1]);
  if (!hold || *hold < 0.0) return ctx.Fail("expected a number of seconds not below 0, not '" + args[1] + "'");
  Input& input = ctx.GetWorld().GetModule<Input>();
  const Vec2 start = input.ScreenSize() * 0.5f;
  const Vec2 end = start + *dir * kFlickPixels;
  input.FeedTouch(0, TouchPhase::Began, start);
  ctx.RunSeconds(kRestSeconds);
  input.FeedTouch(0, TouchPhase::Moved, end);
  ctx.RunFrames(1);
  ctx.RunSeconds(*hold);
  input.FeedTouch(0, TouchPhase::Ended, end);
  ctx.RunFrames(1);
}

const bool kRegistered = [] {
  ScriptCommands::Register("swipe", SwipeCommand);
  ScriptCommands::Register("longswipe", LongSwipeCommand);
  return true;
}();

}  // namespace

}  // namespace tf
