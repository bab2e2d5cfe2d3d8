#pragma once
// Points the content folder at this suite's own content (test-only types live there, and its own
// project.json) and puts the project's defaults back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/data/content_check.h"
#include "engine/data/project.h"
#include "tests/engine_data/test_types.h"

namespace tf::test {

inline std::string SuiteContent() { return std::string(TILEFALL_SOURCE_DIR) + "/tests/engine_data/content"; }

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousRoot = ContentRoot();
    SetContentRoot(SuiteContent());
    // The engine is tested with a project of its own: what the game asks of project.json
    // (registered since every test program links the game) is set aside meanwhile.
    _gameProjectCheck = ContentCheckers::Register(kProjectFile, {});
    ContentErrors errors;
    ApplyProject(ProjectSettings::Defaults());
    ASSERT_TRUE(LoadProjectFromContent(errors)) << ::testing::PrintToString(errors.Lines());
    Trace().clear();
  }
  void TearDown() override {
    SetContentRoot(_previousRoot);
    ApplyProject(ProjectSettings::Defaults());
    ContentCheckers::Register(kProjectFile, std::move(_gameProjectCheck));
  }

  // Quiet tests; what the engine logged can be read back.
  ScopedLogCapture log;

 private:
  std::string _previousRoot;
  ContentChecker _gameProjectCheck;
};

}  // namespace tf::test
