#pragma once
// A content folder of its own for one test, under the system's temp folder, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/content_path.h"

namespace tf::test {

// A content folder of its own under the system's temp folder, removed afterwards. Its name
// carries the process id, so that two runs of the same test (two builds' suites side by side)
// never share it.
class TempContent {
 public:
  explicit TempContent(const std::string& tag)
      : _previous(ContentRoot()), _root(std::filesystem::temp_directory_path() / FolderName(tag)) {
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    SetContentRoot(_root.string());
  }
  ~TempContent() {
    SetContentRoot(_previous);
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    const auto path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(_root / relative); }
  // A symbolic link at `relative` whose target is written as given (relative to the link's folder
  // or absolute).
  void Link(const std::string& relative, const std::string& target) const {
    const auto path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink(target, path);
  }
  const std::filesystem::path& Root() const { return _root; }

 private:
  static std::string FolderName(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tilefall-" + std::to_string(::getpid()) + "-" + tag + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    }
    return name;
  }
  std::string _previous;
  std::filesystem::path _root;
};

}  // namespace tf::test
