#pragma once
// The game's layers, tags and collision table as the shipped content/project.json has them: the
// one list of them, which game tests apply instead of restating numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/project.h"

namespace tf::test {

inline ProjectSettings ShippedProject() {
  const std::string path = std::string(TILEFALL_SOURCE_DIR) + "/content/project.json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ContentErrors errors;
  auto settings = ParseProject(bytes.str(), path, errors);
  EXPECT_TRUE(settings) << path << ": " << ::testing::PrintToString(errors.Lines());
  return settings ? *settings : ProjectSettings::Defaults();
}

// Makes the shipped project current (layer names, collision table, kill height, masks).
inline void ApplyShippedProject() {
  static const ProjectSettings shipped = ShippedProject();
  ApplyProject(shipped);
}

}  // namespace tf::test
