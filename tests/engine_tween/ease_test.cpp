/*
 * Checks EaseValue, which maps the elapsed share of a tween to its progress, in two ways. One
 * suite compares single points of the curves with known values, within a small tolerance. The
 * other holds for every curve listed: exact ends, clamping outside 0 to 1, and no falling in
 * between. A new curve needs an entry in both lists to be covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/ease.h"

namespace tf {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchKnownPoints) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "t = " << c.t;
}

// For example, InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it mirrors that as 1 - 0.125 =
// 0.875.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::Linear, 0.8f, 0.8f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.75f, 0.8535534f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.5f, 0.5f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.5f, 0.5f},
                      EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}));

class EaseEnds : public ::testing::TestWithParam<Ease> {};

// Whatever the curve, a tween starts exactly at its start value and ends exactly at its end.
TEST_P(EaseEnds, AreExactAndClamped) {
  const Ease e = GetParam();
  EXPECT_EQ(EaseValue(e, 0.f), 0.f);
  EXPECT_EQ(EaseValue(e, 1.f), 1.f);
  EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
  EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
  // NaN has to count as the start, since otherwise it would pass into the tweened value.
  EXPECT_EQ(EaseValue(e, std::numeric_limits<float>::quiet_NaN()), 0.f);
  float previous = 0.f;
  for (int i = 1; i <= 20; ++i) {
    const float v = EaseValue(e, i / 20.f);
    // Equal neighbours are accepted, so a curve may be flat for a while but may never go back.
    EXPECT_GE(v, previous) << "not rising at " << i / 20.f;
    previous = v;
  }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseEnds,
                         ::testing::Values(Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                                           Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                           Ease::InOutCubic));

}  // namespace
}  // namespace tf
