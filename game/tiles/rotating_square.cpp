/*
 * An endless turning tween runs beside a routine that pauses and resumes it by id.
 */
#include "game/tiles/rotating_square.h"

#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace tf {

TF_REGISTER_COMPONENT(RotatingSquare) {
  type.Field("rotateVector", &RotatingSquare::rotateVector)
      .Field("rotateDuration", &RotatingSquare::rotateDuration)
      .Field("playSquare", &RotatingSquare::playSquare)
      .Op("React", &RotatingSquare::React);
}

Tween RotatingSquare::Turn(const Vec3& toEuler) {
  // Incremental loops build on the previous end: a step of 90 degrees leads to 90, 180, 270 and
  // on.
  return Tweens::Rotate(GetWorld(), GetObject(), toEuler, rotateDuration, RotateMode::Shortest)
      .SetId(kTweenId)
      .SetEase(Ease::InOutCubic)
      .SetLoops(kEndlessLoops, LoopType::Incremental)
      .SetLink(*this);
}

void RotatingSquare::Start() {
  thisTween = Turn(rotateVector);
  StartRoutine(PauseRoutine());
}

Routine RotatingSquare::PauseRoutine() {
  // playSquare is read once per cycle, so clearing it still lets the second toggle undo the first.
  while (playSquare) {
    co_await Seconds{kTurnSeconds};
    Tweens::TogglePause(GetWorld(), kTweenId);
    co_await Seconds{kPauseSeconds};
    Tweens::TogglePause(GetWorld(), kTweenId);
  }
}

void RotatingSquare::React() {
  thisTween.PlayBackwards();
  thisTween = Turn(-rotateVector);
}

}  // namespace tf
