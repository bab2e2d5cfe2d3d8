/*
 * Parses controller JSON, gives it to one Animator and steps its World by hand, so a test can read
 * states and log lines after whole frames.
 */
#pragma once
// A tiny scene for animator tests: one object with an Animator, driven through real frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/temp_content.h"

namespace tf::test {

inline std::shared_ptr<const AnimatorController> MustParse(const std::string& json, const char* name = "test.json") {
  // EXPECT does not stop the test: a bad file is reported here, and the caller still gets the
  // result's controller.
  AnimatorControllerResult r = LoadAnimatorController(json, name);
  EXPECT_TRUE(r) << r.ErrorText();
  return r.controller;
}

class AnimatorScene : public ::testing::Test {
 protected:
  // The declaration order matters: object is created in world, and animator is added to object.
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


}  // namespace tf::test
