// An actor's required parts are checked when its scene is read: a scene that lacks one loads
// nothing and names the object and the part (`tilefall check` reads scenes the same way).
#include <gtest/gtest.h>

#include <string>

#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

using flowtest::FlowScene;

const std::string kPartsGround = R"({ "name": "GroundChecker", "tag": "GroundChecker",
    "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "GroundCheckerData" } ] })";
// Present on every test actor, since its absence is not what these cases are about.
const std::string kPartsRocks = R"({ "name": "RockChecker", "components": [ { "type": "RockChecker" } ] })";

// Builds the JSON of one actor with the id "walker". The TileMonitor goes on the actor itself and
// the GroundChecker among its children, the two places where the parts are looked for; either can
// be left out.
std::string PartsActor(const std::string& movement, bool monitor, bool ground) {
  std::string components = R"({ "type": ")" + movement + R"(", "moveSpeed": 2 })";
  if (monitor) components += R"(, { "type": "TileMonitor" })";
  std::string children = kPartsRocks;
  if (ground) children += ", " + kPartsGround;
  return R"({ "id": "walker", "components": [ )" + components + R"( ], "children": [ )" + children + " ] }";
}

struct PartsCase {
  const char* name;
  const char* movement;
  bool monitor, ground;
  // Messages expected after the object's name; an empty list means that the scene must load.
  std::vector<std::string> problems;
};

class RequiredActorParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(RequiredActorParts, AreReportedWithTheObjectAndNothingLoads) {
  const PartsCase& c = GetParam();
  FlowScene s(2);
  s.SetScene(1, PartsActor(c.movement, c.monitor, c.ground));
  EXPECT_EQ(s.scenes.LoadNow(1), c.problems.empty()) << s.ErrorsText();
  const std::string errors = s.ErrorsText();
  // Each problem is searched for on its own, so the "Neither" case requires both messages from a
  // single load: the check must not end at the first missing part.
  for (const auto& p : c.problems) EXPECT_NE(errors.find("scenes/Scene1.json: walker: " + p), std::string::npos) << errors;
  if (!c.problems.empty()) {
    // A refused scene must leave nothing behind, not even the parts of the actor that were fine.
    EXPECT_EQ(s.world.Find("walker"), nullptr);
  }
}

// Messages begin with the movement type given in the level, so an imitator's differ in that first
// word.
const std::string kPartsNoMonitor = "PlayerMovement: an actor needs a TileMonitor on its own object";
const std::string kPartsNoGround = "PlayerMovement: an actor needs a GroundCheckerData among its children";

INSTANTIATE_TEST_SUITE_P(
    Parts, RequiredActorParts,
    ::testing::Values(PartsCase{"Complete", "PlayerMovement", true, true, {}},
                      PartsCase{"NoTileMonitor", "PlayerMovement", false, true, {kPartsNoMonitor}},
                      PartsCase{"NoGroundChecker", "PlayerMovement", true, false, {kPartsNoGround}},
                      PartsCase{"Neither", "PlayerMovement", false, false, {kPartsNoMonitor, kPartsNoGround}},
                      PartsCase{"AnImitatorToo", "ImitatorMovement", false, true,
                                {"ImitatorMovement: an actor needs a TileMonitor on its own object"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
