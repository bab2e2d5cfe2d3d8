#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  const std::string_view cmd = argc > 1 ? argv[1] : "play";
  if (cmd == "play") {
    std::puts("tilefall: the game window is not built yet; there is nothing to play.");
    return 0;
  }
  std::fprintf(stderr, "tilefall: unknown command '%s'\n", argv[1]);
  return 2;
}
