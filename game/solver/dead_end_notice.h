#pragma once
// Tells the player when the level can no longer be finished: once the level comes to rest in a
// state the solver listed as a dead end (content/deadends/<level>.json), a short line shows on
// the HUD and the buttons that help (Restart, Undo) pulse, until a move leads out of it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween.h"
#include "game/solver/dead_end_table.h"
#include "game/solver/level_state.h"

namespace tf {

class DeadEndNotice : public Component {
  TF_COMPONENT(DeadEndNotice)

 public:
  static constexpr float kPulseScale = 1.12f;
  static constexpr float kPulseTime = 0.45f;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  bool Showing() const { return _showing; }

  Handle<Object> notice;                  // the HUD line, shown while stranded
  std::vector<std::string> pulseButtons;  // objects found by name, pulsing while stranded
  int32_t timesShown = 0;                 // how often the notice came up in this level

 private:
  void Show(bool show);

  std::optional<DeadEndTable> _table;
  LevelQuietWatch _quiet;
  bool _judged = false;  // the current rest has been looked up
  bool _showing = false;
  std::vector<Tween> _pulses;
};

}  // namespace tf
