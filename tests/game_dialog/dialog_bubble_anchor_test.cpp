// The dialog bubble stays over its character on screen, also when the camera moves and on a
// screen where the camera draws only a 9:16 area.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/dialog/dialog_bubble_anchor.h"
#include "game/dialog/dialog_bubble_backdrop.h"
#include "tests/support/scene_driver.h"

namespace tf::test {
namespace {

TEST(DialogBubbleAnchor, PutsTheBubbleWhereTheCameraShowsThePointAboveTheCharacter) {
  testsupport::SceneDriver scene;
  scene.input.SetScreen(1600, 900, 96.f);
  Object& cameraObject = scene.world.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.GetTransform().SetPosition({0.f, 8.f, -6.f});
  cameraObject.GetTransform().SetEulerAngles({40.f, 0.f, 0.f});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5.f;
  // On 1600 pixels this spans x from 544 to 1056, 512 pixels wide; an exact 9:16 area at a height
  // of 900 would be 506.25.
  camera.rect = Rect{0.34f, 0.f, 0.32f, 1.f};  // a 9:16 area in the middle of a wide screen
  Object& character = scene.world.CreateObject("Elder");
  character.GetTransform().SetPosition({1.f, 0.f, 2.f});
  Object& canvas = scene.world.CreateObject("Dialog");
  canvas.AddComponent<Canvas>();
  CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // The reference size differs from the 1600 by 900 screen, so canvas units need not equal pixels
  // and the anchor has to allow for the scale.
  scaler.referenceResolution = {1080.f, 1920.f};
  Object& bubble = scene.world.CreateObject("Bubble", &canvas);
  RectTransform& rect = bubble.AddComponent<RectTransform>();
  DialogBubbleAnchor& anchor = bubble.AddComponent<DialogBubbleAnchor>();
  anchor.target = &character;
  anchor.offset = {0.f, 1.5f, 0.f};

  // The first position is the one the camera already has; the second moves it while the character
  // stands still, and the bubble must catch up within one frame.
  for (const Vec3 cameraAt : {Vec3{0.f, 8.f, -6.f}, Vec3{2.f, 7.f, -4.f}}) {
    cameraObject.GetTransform().SetPosition(cameraAt);
    scene.Frames(1);
    // The character at (1, 0, 2) plus the offset (0, 1.5, 0).
    const Vec3 expected = camera.WorldToScreenPoint(Vec3{1.f, 1.5f, 2.f});
    const Vec2 centre = rect.ScreenRect().Center();
    EXPECT_NEAR(centre.x, expected.x, 0.01f);
    EXPECT_NEAR(centre.y, expected.y, 0.01f);
    // These bounds confirm that the point lies in the camera's strip, so a position worked out
    // over the whole screen width would not pass unnoticed.
    EXPECT_GT(centre.x, 0.34f * 1600.f);
    EXPECT_LT(centre.x, 0.66f * 1600.f);
  }
}

TEST(DialogBubbleBackdrop, FollowsTheLabelAndHidesWhileItIsEmpty) {
  testsupport::SceneDriver scene;
  Object& bubble = scene.world.CreateObject("Bubble");
  Image& backdrop = bubble.AddComponent<Image>();
  Text& label = scene.world.CreateObject("Line", &bubble).AddComponent<Text>();
  DialogBubbleBackdrop& follow = bubble.AddComponent<DialogBubbleBackdrop>();
  follow.label = &label;
  follow.fullAlpha = 0.8f;
  struct Case {
    const char* text;
    float labelAlpha, backdropAlpha;
  };
  // The backdrop's alpha is the label's times fullAlpha, so 0.5 gives 0.5 * 0.8 = 0.4. An empty
  // text gives 0 even though the label itself is at full alpha.
  for (const Case& c : {Case{"Hello", 1.f, 0.8f}, Case{"Hello", 0.5f, 0.4f}, Case{"", 1.f, 0.f}}) {
    label.text = c.text;
    label.SetAlpha(c.labelAlpha);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(backdrop.GetAlpha(), c.backdropAlpha) << "'" << c.text << "' at " << c.labelAlpha;
  }
}

}  // namespace
}  // namespace tf::test
