#pragma once
// The values the game keeps for the whole process rather than per scene: the swipe that every
// actor reads, the long-press flag, the player's movement switch, the shared push speed, the
// run-wide singleton slots and the game's chance. A new run (the headless runner, a test
// fixture) calls ResetProcessState first, so that it starts as a fresh start of the game does
// and never inherits what an earlier run left. A new process-wide value is reset here too.
namespace tf {

void ResetProcessState();

}  // namespace tf
