#pragma once
// The tilefall executable's command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tf {
class SceneManager;
}

namespace tf::app {

struct CliOptions {
  std::string command = "play";
  std::vector<std::string> positional;  // after the command
  std::optional<std::string> content;   // --content DIR
  std::optional<std::string> store;     // --store PATH
  std::optional<std::string> script;    // --script FILE
  std::optional<std::string> scene;     // --scene N (play)
  std::optional<std::string> dt;        // --dt SECONDS
  std::optional<std::string> out;       // --out FILE (shot) or FOLDER (play's demo)
  std::optional<std::string> size;      // --size WxH (shot)
  std::optional<std::string> jobs;      // --jobs N (solve)
  bool state = false;                   // --state
  bool deadEnds = false;                // --dead-ends (solve): explore everything, write the dead ends
  bool framesInLog = false;             // --frames-in-log (run)
};

// nullopt with a message in error when the line cannot be read.
std::optional<CliOptions> ParseCommandLine(int argc, char** argv, std::string& error);

// The store option as the store's path resolution takes it (null when not given).
const char* StoreOverride(const CliOptions& options);

// Set-up shared by the commands.
void UseContent(const CliOptions& options);
// The player's store for the game; a headless run keeps its writes in memory unless a store
// file is named.
void UseStore(const CliOptions& options, bool headless);
// The database and analytics that go with the store at `storePath` ("": in memory), by the
// service settings.
void UseServices(const std::string& storePath);
void CloseStore();
// Loads content/project.json; prints the problems and returns false when it cannot.
bool LoadProject();
// A scene by build index, by content path, or by a file path outside the content folder.
bool LoadFirstScene(SceneManager& scenes, const std::string& scene);

// One line to the console, all of it (a NUL byte in a name does not cut it short).
void PrintLine(std::FILE* out, const std::string& line);

// play's --scene as a build index (0 when not given); false with a message when it is not one.
bool ParseScene(const CliOptions& options, int& scene);

// play and shot. The desktop program draws them (frontend.cpp); the headless one hands its
// command line, `argv` as main got it, to the desktop program beside it (hand_over.cpp).
int ShowGame(const CliOptions& options, char** argv);
int Check(const CliOptions& options);
int Run(const CliOptions& options);
int Solve(const CliOptions& options);

int Swap(const CliOptions& options);

}  // namespace tf::app
