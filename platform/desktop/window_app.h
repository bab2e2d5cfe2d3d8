#pragma once
// The game in a window: SDL2 window and events, an OpenGL 3.3 core context (OpenGL ES 3.0
// when that is what the system offers), sound through SDL2_mixer, the frame loop capped at the
// game's 60 frames a second. The window is resizable and uses the display's real pixels.
// F12 saves a picture of the window into the working folder.
#include <string>

namespace tf::platform {

struct WindowOptions {
  int startScene = 0;  // build index
  int width = 0, height = 0;  // window size in points; 0 picks a 9:16 window that fits the display
};

// $DISPLAY or $WAYLAND_DISPLAY names a display to open a window on.
bool DisplayAvailable();

// Plays until the window closes or the game quits; returns the exit status (1 when no window
// or no GL could be had, with the reason on stderr). The project and store must be set up.
int RunWindow(const WindowOptions& options);

}  // namespace tf::platform
