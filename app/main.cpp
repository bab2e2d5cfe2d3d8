/*
 * Turns the command line into one call of a tf::app command, whose return value becomes the exit
 * code. Parsing comes first and gives either options or an error text; the command name then picks
 * the function. Usage goes to stdout with code 0 when help is asked for, but to stderr with code 2
 * after a parse error or an unknown command.
 */
#include <cstdio>
#include <string>

#include "app/cli.h"

namespace {
constexpr const char* kUsage =
    "usage: tilefall [play [--scene N] [--out FOLDER]]\n"
    "       tilefall shot SCENE [--script FILE] --out FILE.png [--size WxH]\n"
    "       tilefall check [DIR]\n"
    "       tilefall swap SCENE TEMPLATE REPLACEMENT\n"
    "       tilefall run SCENE --script FILE [--state] [--dt SECONDS] [--frames-in-log]\n"
    "       tilefall solve LEVEL [--jobs N] [--dead-ends]\n"
    "options for every command: --content DIR, --store PATH\n";
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = tf::app::ParseCommandLine(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "tilefall: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Of the commands, just these two also receive the raw argv.
  if (options->command == "play" || options->command == "shot") return tf::app::ShowGame(*options, argv);
  if (options->command == "check") return tf::app::Check(*options);
  if (options->command == "run") return tf::app::Run(*options);
  if (options->command == "solve") return tf::app::Solve(*options);
  if (options->command == "swap") return tf::app::Swap(*options);
  if (options->command == "help" || options->command == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fprintf(stderr, "tilefall: unknown command '%s'\n%s", options->command.c_str(), kUsage);
  return 2;
}
