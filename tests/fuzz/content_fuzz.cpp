// The content readers' fuzz entry fed with mutations of real content, so that every build
// exercises it (the fuzz preset drives the same entry with libFuzzer: fuzz/content.cpp).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/fuzz/content_target.h"

namespace {

using namespace tf::fuzz;

void Feed(const uint8_t* data, size_t size) { FuzzContent(data, size); }

// Byte flips, deletions, insertions of structural characters and cuts of a seed.
std::string Mutate(const std::string& seed, std::mt19937& rng) {
  std::string s = seed;
  const int edits = 1 + static_cast<int>(rng() % 4);
  static const char kBytes[] = "{}[]\",:#/.0-e\\ \nT";
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = rng() % s.size();
    switch (rng() % 4) {
      case 0: s[at] = kBytes[rng() % (sizeof(kBytes) - 1)]; break;
      case 1: s.erase(at, 1 + rng() % 8); break;
      case 2: s.insert(at, 1, kBytes[rng() % (sizeof(kBytes) - 1)]); break;
      default: s.resize(at); break;
    }
  }
  return s;
}

TEST(ContentFuzz, MutatedContentNeverCrashes) {
  tf::ScopedLogCapture quiet;
  ApplySeedProject();
  const std::string seeds[] = {kSeedScene, kSeedProject, kSeedBuild, kSeedScript};
  std::mt19937 rng(20240601);
  for (int round = 0; round < 600; ++round) {
    for (uint8_t kind = 0; kind < 4; ++kind) {
      std::string input(1, static_cast<char>(kind));
      input += round == 0 ? seeds[kind] : Mutate(seeds[kind], rng);
      Feed(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
  }
  tf::ApplyProject(tf::ProjectSettings::Defaults());
}

TEST(ContentFuzz, TheSeedSceneLoads) {
  tf::ScopedLogCapture quiet;
  ApplySeedProject();
  tf::MemoryContent source;
  source.Add("prefabs/Tile.json", kTile);
  source.Add("prefabs/Rock.json", kRock);
  source.Add("assets/UndoEvent.json", kEvent);
  tf::World world;
  tf::ContentErrors errors;
  EXPECT_TRUE(tf::LoadSceneAdditive(world, kSeedScene, "scenes/Fuzz.json", source, errors))
      << ::testing::PrintToString(errors.Lines());
  EXPECT_GT(world.Objects().size(), 10u);
  tf::ApplyProject(tf::ProjectSettings::Defaults());
}

}  // namespace
