#pragma once
// Script commands that play one finger on the screen, fed as touches through the real input,
// pointer routing and gesture recognizers, so a headless run plays exactly as a hand would:
//
//   swipe DIR              a quick flick from the middle of the screen
//   longswipe DIR [SEC]    press, rest past the long press, swipe without lifting; the finger
//                          stays down until `release`, or with SEC is held that long and lifted
//   release                lifts the finger a `longswipe` left down
//   press X Y | press OBJECT   puts the finger down on a pixel or an object and leaves it there
//   drag X Y               moves the held finger to a pixel in one frame
//   lift                   lifts the held finger where it is
//   tap OBJECT             a tap where the main camera shows the object (or, for an object
//                          under a canvas, on the middle of its rectangle)
//   tapxy X Y              a tap at a screen pixel (origin bottom-left)
//   doubletap OBJECT       two quick taps on the object
//
// DIR is UR, UL, DR, DL, U, D, L, R or UpRight, UpLeft, DownRight, DownLeft, Up, Down, Left,
// Right, in any case.
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace tf {

struct ScriptInput {
  // The finger every command plays with; one finger at a time, like one thumb on a phone.
  static constexpr int kFingerId = 0;
  // How far a swipe travels in the one frame it moves: fast enough for any swipe recognizer.
  static constexpr float kFlickPixels = 150.f;
  // The game's long press begins after this much rest ...
  static constexpr double kLongPressSeconds = 0.2;
  // ... and a long swipe rests this long first, so the long press is running when it moves.
  static constexpr double kRestSeconds = 0.3;
  static_assert(kRestSeconds > kLongPressSeconds);

  // The unit-step screen offset (x right, y up) of a direction word; nullopt for other words.
  static std::optional<Vec2> SwipeOffset(std::string_view word);
};

}  // namespace tf
