#pragma once
// What the game asks of the application that runs it. The game writes these; the window's front
// end reads them each frame (a headless run steps at its own fixed rate and ignores them).
#include <cstdint>

namespace tf {

struct ApplicationSettings {
  // Frames per second the front end should aim for; 0 or less: the platform's default.
  static int32_t targetFrameRate;
  // Keep running (frames, sound) while the window does not have focus.
  static bool runInBackground;
};

}  // namespace tf
