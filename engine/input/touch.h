#pragma once
// One finger on the screen as a frame sees it. Positions are in pixels, origin at the
// bottom-left corner of the screen, y up.
#include "engine/core/math.h"

namespace tf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // -1 is the mouse acting as a touch
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.f};
  Vec2 deltaPosition{0.f};  // since the previous frame; zero on the frame it began
};

inline bool IsTouchFinished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace tf
