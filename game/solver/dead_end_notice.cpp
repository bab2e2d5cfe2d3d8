/*
 * Looks up each rest of the level in its dead-end table and switches the HUD line and the pulsing
 * buttons to match. Start loads the table once; without one, Update does nothing. Update waits for
 * a quiet level, hashes its state key and passes the verdict to Show, which acts only on a change.
 */
#include "game/solver/dead_end_notice.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_error.h"
#include "engine/data/scene_manager.h"
#include "engine/tween/tweens.h"
#include "game/solver/level_state.h"

namespace tf {

TF_REGISTER_COMPONENT(DeadEndNotice) {
  type.Field("notice", &DeadEndNotice::notice)
      .Field("pulseButtons", &DeadEndNotice::pulseButtons)
      .Field("timesShown", &DeadEndNotice::timesShown);
}

void DeadEndNotice::Start() {
  const std::string level = GetWorld().GetModule<SceneManager>().ActiveSceneName();
  ContentErrors errors;
  _table = DeadEndTable::Load(level, errors);
  for (const auto& line : errors.Lines()) Log::Error(line);
  if (Object* line = notice.Get()) line->SetActive(false);
}

void DeadEndNotice::Update() {
  if (!_table) return;
  World& world = GetWorld();
  if (LevelIsFinished(world)) return Show(false);
  // Leaving rest only clears the flag and does not hide the notice, so it stays up during a move
  // and changes when the next rest is judged.
  if (!PlayerMayAct() || !_quiet.Quiet(world)) {
    _judged = false;
    return;
  }
  // The key is read once per rest, not every frame.
  if (_judged) return;
  _judged = true;
  Show(_table->IsDeadEnd(LevelStateHash(LevelStateKey(world))));
}

void DeadEndNotice::OnDisable() { Show(false); }

void DeadEndNotice::Show(bool show) {
  if (show == _showing) return;
  _showing = show;
  if (Object* line = notice.Get()) line->SetActive(show);
  for (Tween& pulse : _pulses) pulse.Kill();
  _pulses.clear();
  if (!show) {
    // Buttons go back to scale 1 here, whatever point of the pulse they had reached.
    for (const auto& name : pulseButtons) {
      if (Object* button = GetWorld().Find(name)) button->GetTransform().SetLocalScale(Vec3(1.f));
    }
    return;
  }
  // Counts changes from hidden to shown: going from one dead end straight to another returns early
  // above and adds nothing.
  ++timesShown;
  Log::Info("No way to the goal from here: undo or restart.");
  for (const auto& name : pulseButtons) {
    Object* button = GetWorld().Find(name);
    if (!button) continue;
    button->GetTransform().SetLocalScale(Vec3(1.f));
    _pulses.push_back(Tweens::Scale(GetWorld(), *button, kPulseScale, kPulseTime)
                          .SetLoops(-1, LoopType::Yoyo)
                          .SetEase(Ease::InOutSine)
                          .SetLink(*this));
  }
}

}  // namespace tf
