/*
 * Reads argv once from left to right: an optional command, then options and positional arguments
 * in any order. Values are kept as text, so a malformed number passes here and is left to the
 * command that uses it.
 */
#include "app/cli.h"

#include <string_view>

namespace tf::app {

std::optional<CliOptions> ParseCommandLine(int argc, char** argv, std::string& error) {
  CliOptions out;
  int i = 1;
  // Only the first argument can be the command: "--state run" keeps "play" and makes "run"
  // positional.
  if (i < argc && argv[i][0] != '-') out.command = argv[i++];
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string>* valued = arg == "--content" ? &out.content
                                         : arg == "--store"  ? &out.store
                                         : arg == "--script" ? &out.script
                                         : arg == "--scene"  ? &out.scene
                                         : arg == "--dt"     ? &out.dt
                                         : arg == "--out"    ? &out.out
                                         : arg == "--size"   ? &out.size
                                         : arg == "--jobs"   ? &out.jobs
                                                             : nullptr;
    // The next argument is taken whatever it looks like, so "--out --state" sets out to "--state";
    // a repeated option keeps its last value.
    if (valued) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      *valued = argv[++i];
    } else if (arg == "--state") {
      out.state = true;
    } else if (arg == "--dead-ends") {
      out.deadEnds = true;
    } else if (arg == "--frames-in-log") {
      out.framesInLog = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    } else {
      // A lone "-" and an empty argument also end up here.
      out.positional.emplace_back(arg);
    }
  }
  return out;
}

const char* StoreOverride(const CliOptions& options) { return options.store ? options.store->c_str() : nullptr; }

}  // namespace tf::app
