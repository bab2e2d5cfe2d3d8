#pragma once
// The tilefall executable's command line.
#include <optional>
#include <string>
#include <vector>

namespace tf::app {

struct CliOptions {
  std::string command = "play";
  std::vector<std::string> positional;  // after the command
  std::optional<std::string> content;   // --content DIR
  std::optional<std::string> store;     // --store PATH
  std::optional<std::string> script;    // --script FILE
  std::optional<std::string> scene;     // --scene N (play)
  std::optional<std::string> dt;        // --dt SECONDS
  bool state = false;                   // --state
};

// nullopt with a message in error when the line cannot be read.
std::optional<CliOptions> ParseCommandLine(int argc, char** argv, std::string& error);

// The store option as the store's path resolution takes it (null when not given).
const char* StoreOverride(const CliOptions& options);

int Play(const CliOptions& options);
int Check(const CliOptions& options);
int Run(const CliOptions& options);

}  // namespace tf::app
