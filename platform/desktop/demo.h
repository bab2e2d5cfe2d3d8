#pragma once
// The game played by itself where there is no display: every scene of the build in order, each
// level through its solution script (content/solutions/<scene file stem>.txt, run by the
// engine's script runner, so the real recognizers see the real swipes), drawn frame by frame
// on an offscreen surface in real time: where drawing a frame takes longer than the game's
// step, the frames the clock has passed are not drawn (real_time_drawing.h). The last frame of
// each scene is written as a PNG. A scene without a solution (the menu) is shown after a few
// idle seconds.
#include <functional>
#include <optional>
#include <string>

namespace tf::platform {

struct DemoOptions {
  std::string outputFolder;  // empty: a new private folder under the system's temporary folder
  int width = 540;
  int height = 960;
  double idleSeconds = 2.0;
  // The wall clock in seconds; empty: the steady clock.
  std::function<double()> clock;
  // Called before each scene's world is made: the caller puts back what a process keeps across
  // worlds (the game's shared values), so that each scene starts as a fresh run would.
  std::function<void()> beforeEachScene;
};

// A new folder only this user may enter, tilefall-demo-XXXXXX under the system's temporary
// folder (never one that exists already, so nobody else can have put links in it).
std::optional<std::string> MakePrivateDemoFolder(std::string& error);

// Returns the exit status; prints one line per scene and the folder of the pictures. The project
// and store must be set up.
int RunDemo(const DemoOptions& options);

}  // namespace tf::platform
