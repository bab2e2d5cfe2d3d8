#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas, the renderer's OpenGL
// ES 3.0 path, the page's events as input, and one world step per animation frame at the
// game's target rate.
namespace tf::platform {

struct BrowserOptions {
  const char* canvas = "#canvas";  // a CSS selector
  int startScene = 0;
};

// Starts the game and returns; the browser then calls the frames. False (logged) when WebGL 2,
// the renderer or the first scene does not start.
bool StartBrowserGame(const BrowserOptions& options);

}  // namespace tf::platform
