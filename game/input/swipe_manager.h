#pragma once
// A swipe detector of its own on the raw touches and the mouse, beside the gesture input:
// at the end of each press it classifies the press's vector into a screen direction, keeps it
// in SwipeDirection and logs its name. Nothing else reads it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

class Input;

enum class Swipe { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, UpRight = 5, UpLeft = 6, DownRight = 7, DownLeft = 8 };

class SwipeManager : public Component {
  TF_COMPONENT(SwipeManager)
 public:
  // Screen axes, y up. The diagonals are not normalised, so their dot products with a unit
  // vector reach about 1.414.
  struct GetCardinalDirections {
    static constexpr Vec2 Up{0.f, 1.f};
    static constexpr Vec2 Down{0.f, -1.f};
    static constexpr Vec2 Right{1.f, 0.f};
    static constexpr Vec2 Left{-1.f, 0.f};
    static constexpr Vec2 UpRight{1.f, 1.f};
    static constexpr Vec2 UpLeft{-1.f, 1.f};
    static constexpr Vec2 DownRight{1.f, -1.f};
    static constexpr Vec2 DownLeft{-1.f, -1.f};
  };

  // The last classification, for the whole run.
  static Swipe SwipeDirection;

  float MinSwipeLength = 5.f;  // pixels

  void Update() override;

  // The two tables, for a unit vector; each writes the direction's log text.
  static Swipe ClassifyTouch(Vec2 s);
  static Swipe ClassifyMouse(Vec2 s);

 private:
  Vec2 _currentSwipe{0.f};
  Vec2 _firstPressPos{0.f};
  Vec2 _secondPressPos{0.f};

  // True when the frame ended a press; `end` is where.
  bool TouchPressEnded(const Input& input, Vec2& end);
  bool MousePressEnded(const Input& input, Vec2& end);
  void Classify(Vec2 end, bool touch);
};

}  // namespace tf
