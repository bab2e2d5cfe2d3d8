// The screen's colour fade: a level that starts covered uncovers itself in its duration and
// switches off; a fade-out covers the screen and leaves it covered.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/screen_blend.h"
#include "game/presentation/screen_color_transition.h"

namespace tf {
namespace {

TEST(ScreenFade, UncoversInItsDurationThenCoversAgainInHalfASecond) {
  World world;
  world.SuspendAwake();
  Object& camera = world.CreateObject("Main Camera");
  ScreenColorTransition& fade = camera.AddComponent<ScreenColorTransition>();
  fade.fadeIn = true;
  fade.duration = 1.f;
  fade.color = {0.1f, 0.2f, 0.3f, 1.f};
  world.ResumeAwake();
  ScreenBlendPass* pass = camera.GetComponent<ScreenBlendPass>();
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(pass->Enabled());
  EXPECT_FLOAT_EQ(pass->Blend().a, 1.f);  // covered from the first picture

  for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f);
  EXPECT_NEAR(fade.alpha, 0.5f, 0.02f);
  EXPECT_NEAR(pass->Blend().a, 0.5f, 0.02f);
  for (int i = 0; i < 31; ++i) world.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(fade.alpha, 0.f);
  EXPECT_FALSE(fade.Enabled());
  EXPECT_FALSE(pass->Enabled());

  fade.BeginFadeOut(0.5f);
  for (int i = 0; i < 15; ++i) world.Step(1.f / 60.f);
  EXPECT_NEAR(fade.alpha, 0.5f, 0.02f);
  for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(fade.alpha, 1.f);
  EXPECT_TRUE(fade.Enabled());  // stays, keeping the screen covered
  EXPECT_TRUE(pass->Enabled());
  EXPECT_FLOAT_EQ(pass->Blend().r, 0.1f);
}

TEST(ScreenFade, WithoutFadeInItStartsOffAndUncovered) {
  World world;
  Object& camera = world.CreateObject("Main Camera");
  ScreenColorTransition& fade = camera.AddComponent<ScreenColorTransition>();
  world.Step(1.f / 60.f);
  EXPECT_FALSE(fade.Enabled());
  EXPECT_FLOAT_EQ(fade.alpha, 0.f);
  fade.BeginFadeIn(0.5f, Color{1.f, 1.f, 1.f, 1.f});  // nothing to uncover: off again at once
  world.Step(1.f / 60.f);
  EXPECT_FALSE(fade.Enabled());
  EXPECT_FLOAT_EQ(fade.color.r, 1.f);
}

}  // namespace
}  // namespace tf
