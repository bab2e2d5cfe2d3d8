// play and shot in the headless program. It links neither SDL nor GL nor sound, so that the
// commands that draw nothing start quickly; the two that draw become the desktop program beside
// this executable, with the same command line, environment and standard streams, so its exit
// status and output are theirs.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli.h"

namespace tf::app {

#ifdef TILEFALL_DESKTOP_PROGRAM

namespace {
// This executable's folder as the kernel knows it, never from the command line, the
// environment or the working folder, so nothing outside can name the program that draws.
std::string OwnFolder(std::string& whyNot) {
  std::vector<char> path(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      whyNot = std::string("/proc/self/exe: ") + std::strerror(errno);
      return {};
    }
    if (size_t(n) < path.size()) {
      const std::string self(path.data(), size_t(n));
      return self.substr(0, self.rfind('/'));
    }
    path.resize(path.size() * 2);
  }
}
}  // namespace

int ShowGame(const CliOptions&, char** argv) {
  std::string whyNot;
  const std::string folder = OwnFolder(whyNot);
  if (!whyNot.empty()) {
    std::fprintf(stderr, "tilefall: cannot find this program's folder (%s), so not its desktop program\n", whyNot.c_str());
    return 1;
  }
  const std::string program = folder + "/" TILEFALL_DESKTOP_PROGRAM;
  std::fflush(nullptr);
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "tilefall: cannot start the desktop program %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}

#else  // built without the front end

int ShowGame(const CliOptions& options, char**) {
  if (options.command == "shot") {
    std::fputs("tilefall: built without the desktop front end (TILEFALL_PLATFORM=OFF): no pictures can be drawn\n", stderr);
    return 1;
  }
  int scene = 0;
  if (!ParseScene(options, scene)) return 2;
  std::puts("tilefall: built without the desktop front end (TILEFALL_PLATFORM=OFF): there is no window to play in");
  return 1;
}

#endif

}  // namespace tf::app
