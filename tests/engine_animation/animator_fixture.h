#pragma once
// A tiny scene for animator tests: one object with an Animator, driven through real frames.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tf::test {

inline std::shared_ptr<const AnimatorController> MustParse(const std::string& json, const char* name = "test.json") {
  AnimatorControllerResult r = LoadAnimatorController(json, name);
  EXPECT_TRUE(r) << r.error;
  return r.controller;
}

class AnimatorScene : public ::testing::Test {
 protected:
  World world;
  Object& object = world.CreateObject("hero");
  Animator& animator = object.AddComponent<Animator>();
  ScopedLogCapture log;

  void Use(const std::string& json) { animator.SetController(MustParse(json)); }
  void Frame(float seconds) { world.Step(seconds); }
  void Frames(int n, float seconds) {
    for (int i = 0; i < n; ++i) world.Step(seconds);
  }
  std::string State(int layer = 0) const { return std::string(animator.GetCurrentStateName(layer)); }
};

// A content folder of its own under the system's temp folder, removed afterwards.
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

 private:
  static std::string FolderName(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tilefall-" + tag + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    }
    return name;
  }
  std::string _previous;
  std::filesystem::path _root;
};

}  // namespace tf::test
