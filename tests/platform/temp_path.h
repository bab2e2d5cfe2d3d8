#pragma once
// Scratch files of this test program, apart from any other program's (ctest runs the tests of
// a suite as processes side by side).
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tf::platform::test {

inline std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("tilefall-test-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace tf::platform::test
