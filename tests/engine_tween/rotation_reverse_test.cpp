// An endless incremental turn (a rotating square's) played backwards unwinds the quarter turns
// it has made and waits at its start, while a second turn of the same id goes on.
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "fakes.h"

namespace tf {
namespace {

using test::Advance;

constexpr float kFrame = 1.f / 60.f;

float Alignment(const Quat& a, const Quat& b) { return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))); }

TEST(RotationReverse, AnEndlessIncrementalTurnUnwindsToItsStartAndWaits) {
  World world;
  Object& square = world.CreateObject("square");
  Tween turn = Tweens::Rotate(world, square, {0.f, 90.f, 0.f}, 1.f)
                   .SetEase(Ease::Linear)
                   .SetLoops(kEndlessLoops, LoopType::Incremental)
                   .SetId("Square");
  Advance(world, 2.5f, kFrame);  // two and a half quarter turns
  turn.PlayBackwards();
  Advance(world, 1.f, kFrame);
  EXPECT_GT(Alignment(square.GetTransform().Rotation(), QuatFromEulerDegrees({0.f, 135.f, 0.f})), 0.9999f);
  Advance(world, 1.6f, kFrame);
  EXPECT_GT(Alignment(square.GetTransform().Rotation(), Quat{1.f, 0.f, 0.f, 0.f}), 0.9999f);
  EXPECT_TRUE(turn.IsPaused()) << "rewound, it waits at its start";
  EXPECT_TRUE(turn.IsActive());
  EXPECT_EQ(Tweens::TogglePause(world, "Square"), 1) << "still reached by its id";
}

}  // namespace
}  // namespace tf
