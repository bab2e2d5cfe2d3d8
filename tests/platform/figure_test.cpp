// Characters' figures: what the poses do to the body.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/figure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tf::platform::test {
namespace {

// The lowest and highest points the figure's parts reach (their centres and extents).
struct Span {
  // The limits start reversed so that the first part sets both; a figure without parts would leave
  // low above high.
  float low = 1e9f, high = -1e9f;
};
Span VerticalSpan(const FigureJoints& j) {
  std::vector<BodyPart> parts;
  BuildFigure(j, FigureStyle{}, parts);
  Span s;
  for (const BodyPart& p : parts) {
    // The part's box: capsules and cylinders are two units along their own y, the rest one.
    const bool tall = p.mesh == PrimitiveMesh::Capsule || p.mesh == PrimitiveMesh::Cylinder;
    // Half the mesh's size before its transform is applied, in the mesh's own axes.
    const Vec3 halfSize{0.5f, tall ? 1.f : 0.5f, 0.5f};
    float half = 0.f;
    // Each column's y tells how far one unit along that mesh axis moves the point vertically, so
    // the absolute values add up to the half height of the turned box. An upright capsule scaled
    // by 0.4 along y gives 0.4 * 1; laid on its side, its width counts instead. For a tilted round
    // part the box reaches slightly beyond the surface.
    for (int axis = 0; axis < 3; ++axis) half += std::abs(p.local[axis].y) * halfSize[axis];
    s.low = std::min(s.low, p.local[3].y - half);
    s.high = std::max(s.high, p.local[3].y + half);
  }
  return s;
}

TEST(FigurePoses, StandingFigureIsAboutATileTallWithItsFeetOnTheGround) {
  const Span s = VerticalSpan(JointsFor(FigurePose::Idle, 0.f, false));
  EXPECT_NEAR(s.low, 0.f, 0.05f);
  EXPECT_NEAR(s.high, kFigureHeight, 0.05f);
}

TEST(FigurePoses, LowPosesSinkTheHipsButKeepTheFeetOnTheGround) {
  const float standing = VerticalSpan(JointsFor(FigurePose::Idle, 0.f, false)).high;
  for (FigurePose pose : {FigurePose::Kneeling, FigurePose::Sitting, FigurePose::HoldingDown}) {
    const FigureJoints j = JointsFor(pose, 0.5f, false);
    EXPECT_LT(j.drop, -0.2f);
    const Span s = VerticalSpan(j);
    // Sinking the hips alone would push the feet below ground, so the legs have to bend by a
    // matching amount.
    EXPECT_NEAR(s.low, 0.f, 0.07f) << int(pose);
    EXPECT_LT(s.high, standing - 0.15f) << int(pose);
  }
}

TEST(FigurePoses, WalkingSwingsTheLegsAgainstEachOtherAndTheMirrorStartsOnTheOtherLeg) {
  // The product below is negative only while both joints are away from zero, so these times must
  // avoid the moments when the legs pass each other.
  for (float t : {0.1f, 0.25f, 0.4f, 0.8f}) {
    const FigureJoints j = JointsFor(FigurePose::Walking, t, false);
    const FigureJoints m = JointsFor(FigurePose::Walking, t, true);
    EXPECT_FLOAT_EQ(j.hip[0], -j.hip[1]);
    EXPECT_LT(j.hip[0] * j.shoulder[0], 0.f) << "an arm swings against its leg";
    EXPECT_NEAR(m.hip[0], j.hip[1], 1e-3f);
  }
  EXPECT_GT(JointsFor(FigurePose::Walking, 0.25f, false).hip[0], 20.f);
  // One cycle per pass through the state.
  EXPECT_NEAR(JointsFor(FigurePose::Walking, 1.25f, false).hip[0], JointsFor(FigurePose::Walking, 0.25f, false).hip[0], 1e-3f);
}

// Unlike walking, which repeats, these poses hold their end: times 1 and 3 give the same scale.
TEST(FigurePoses, OneOffMovesRunFromTheStartToTheEndOfTheirState) {
  EXPECT_FLOAT_EQ(JointsFor(FigurePose::WalkingAway, 0.f, false).scale, 1.f);
  EXPECT_LT(JointsFor(FigurePose::WalkingAway, 0.5f, false).scale, 1.f);
  EXPECT_FLOAT_EQ(JointsFor(FigurePose::WalkingAway, 1.f, false).scale, 0.f);
  EXPECT_FLOAT_EQ(JointsFor(FigurePose::WalkingAway, 3.f, false).scale, 0.f) << "gone, and staying gone";
  const FigureJoints kneel = JointsFor(FigurePose::Kneeling, 0.f, false);
  // Standing up must begin at the drop of the kneeling pose and finish at none, or the body would
  // jump between the states.
  EXPECT_FLOAT_EQ(JointsFor(FigurePose::StandingUp, 0.f, false).drop, kneel.drop);
  EXPECT_FLOAT_EQ(JointsFor(FigurePose::StandingUp, 1.f, false).drop, 0.f);
}

TEST(FigurePoses, ArmsShowPushingAndFright) {
  EXPECT_GT(JointsFor(FigurePose::Pushing, 0.3f, false).shoulder[0], 45.f);
  EXPECT_GT(JointsFor(FigurePose::Pushing, 0.3f, false).lean, 10.f);
  EXPECT_GT(JointsFor(FigurePose::Scared, 0.3f, false).shoulder[1], 120.f);
}

// "Female" contains "male", so a plain search for the latter would pick the wrong body. The
// lower-case name must work too.
TEST(FigureStyles, AvatarPicksTheBodyAndTheRendererColourTheShirt) {
  const Color shirt{0.2f, 0.6f, 0.3f, 1.f};
  EXPECT_TRUE(StyleForAvatar("FemaleAvatar", shirt).female);
  EXPECT_TRUE(StyleForAvatar("female", shirt).female);
  EXPECT_FALSE(StyleForAvatar("MaleAvatar", shirt).female);
  EXPECT_EQ(StyleForAvatar("Male", shirt).shirt, shirt);
  std::vector<BodyPart> male, female;
  // Joints and shirt are the same for both, so a difference in the number of parts comes from the
  // avatar.
  BuildFigure(FigureJoints{}, StyleForAvatar("Male", shirt), male);
  BuildFigure(FigureJoints{}, StyleForAvatar("Female", shirt), female);
  EXPECT_GT(female.size(), male.size()) << "long hair and a skirt";
}

}  // namespace
}  // namespace tf::platform::test
#endif
