// The user interface as drawn over the scene: where its pieces land, which canvas wins, how
// buttons look in their states and that labels put ink inside their rectangles.
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/content_path.h"
#include "engine/core/log.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/image/png_file.h"
#include "scene_fixture.h"
#include "temp_path.h"

namespace tf::platform::test {
namespace {


// Draws small interfaces over a test world, takes a picture and checks single pixels of it. SetUp
// turns the backdrop black so that painted elements stand out. A test builds its canvases and
// elements first, then calls Shoot, and only after that reads colours through At, which looks into
// the picture just taken. Rectangles and sample points both count pixels from the bottom-left.
class UiPicture : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it uses the camera.
    if (IsSkipped()) return;
    TopCamera(world).clearColor = {0.f, 0.f, 0.f, 1.f};
  }
  Object& MakeCanvas(int order) {
    Object& o = world.CreateObject("Canvas");
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  }
  // An element whose rectangle is given in pixels from the bottom-left.
  Object& Element(Object& canvas, Rect r) {
    Object& o = world.CreateObject("Element", &canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's bottom-left corner the size delta is the full size, and
    // with the pivot there too the anchored position is the element's own bottom-left corner.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
    rt.sizeDelta = r.Size();
    rt.anchoredPosition = r.Min();
    return o;
  }
  // The picture's rows count from the top, so the height is turned round: 0 from the bottom is row
  // H - 1.
  Rgb At(int x, int yFromBottom) { return PixelAt(image, x, H - 1 - yFromBottom); }
};

TEST_F(UiPicture, ImagesLandInTheirRectanglesAndTheTopCanvasWins) {
  Object& high = MakeCanvas(2);
  Object& low = MakeCanvas(1);  // made later, drawn first
  // The squares cover 20 to 80 and 50 to 110 on both axes: (70, 70) lies in both, (30, 30) only in
  // the red and (100, 100) only in the blue one.
  Element(high, {20, 20, 60, 60}).AddComponent<Image>().color = {1, 0, 0, 1};
  Element(low, {50, 50, 60, 60}).AddComponent<Image>().color = {0, 0, 1, 1};
  Shoot();
  EXPECT_TRUE(Near(At(30, 30), {1, 0, 0, 1}, 3));
  EXPECT_TRUE(Near(At(70, 70), {1, 0, 0, 1}, 3)) << "the overlap shows the higher canvas";
  EXPECT_TRUE(Near(At(100, 100), {0, 0, 1, 1}, 3));
  EXPECT_TRUE(Near(At(150, 200), {0, 0, 0, 1}, 20)) << "outside every element: the dark backdrop";
}

TEST_F(UiPicture, ButtonStatesLookDifferent) {
  Object& c = MakeCanvas(0);
  Button* buttons[3];
  for (int i = 0; i < 3; ++i) {
    // The left edges fall at 10, 65 and 120, which puts the centres sampled below at x = 35, 90
    // and 145, y = 125.
    Object& o = Element(c, {10.f + 55.f * float(i), 100, 50, 50});
    o.AddComponent<Image>().color = {0.9f, 0.7f, 0.2f, 1};
    buttons[i] = &o.AddComponent<Button>();
  }
  buttons[1]->SetPressed(true);
  buttons[2]->SetInteractable(false);
  Shoot();
  const Rgb normal = At(35, 125), pressed = At(90, 125), disabled = At(145, 125);
  EXPECT_TRUE(Near(normal, {0.9f, 0.7f, 0.2f, 1}, 3));
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b - 60);
  // Red minus blue measures how strong the tint is: about 230 - 51 = 179 for the normal button, so
  // the disabled one must stay below about 119.
  EXPECT_LT(disabled.r - disabled.b, normal.r - normal.b - 60) << "greyer";
  EXPECT_TRUE(Near(At(11, 101), {0, 0, 0, 1}, 40)) << "the corner is rounded away";
}

TEST_F(UiPicture, LabelPutsInkInsideItsRectangleOnly) {
  Object& c = MakeCanvas(0);
  Object& o = Element(c, {10, 150, 160, 40});
  Text& t = o.AddComponent<Text>();
  t.text = "Undo";
  t.fontSize = 28;
  t.color = {1, 1, 1, 1};
  t.alignment = TextAnchor::MiddleCenter;
  Shoot();
  int inkInside = 0, inkOutside = 0;
  for (int y = 100; y < 240; ++y) {
    for (int x = 0; x < W; ++x) {
      const Rgb p = At(x, y);
      const bool ink = p.r > 128;
      const bool inside = x >= 10 && x < 170 && y >= 150 && y < 190;
      (inside ? inkInside : inkOutside) += ink ? 1 : 0;
    }
  }
  EXPECT_GT(inkInside, 80);
  EXPECT_EQ(inkOutside, 0);
  // Centred: about as much ink left of the middle as right of it.
  int left = 0, right = 0;
  for (int y = 150; y < 190; ++y) {
    for (int x = 10; x < 170; ++x) (x < 90 ? left : right) += At(x, y).r > 128 ? 1 : 0;
  }
  EXPECT_NEAR(double(left) / double(left + right), 0.5, 0.15);
}

// Sprites are pictures from the content folder, tinted by the image's colour; one that cannot be
// found is said once and its image drawn plain.
TEST_F(UiPicture, SpriteShowsItsPictureAndAMissingOneFallsBackToPlain) {
  namespace fs = std::filesystem;
  const fs::path root = TempPath("sprite-content");
  fs::create_directories(root / "sprites");
  RgbaImage halves{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};  // red left, blue right
  std::string error;
  ASSERT_TRUE(WritePng((root / "sprites" / "halves.png").string(), halves, error)) << error;
  const std::string previous = ContentRoot();
  SetContentRoot(root.string());
  Object& c = MakeCanvas(0);
  Element(c, {10, 10, 100, 50}).AddComponent<Image>().sprite = "halves";
  Image& missing = Element(c, {10, 100, 100, 50}).AddComponent<Image>();
  missing.sprite = "nowhere";
  missing.color = {0, 1, 0, 1};
  {
    ScopedLogCapture log;
    Shoot(2);
    size_t mentions = 0;
    for (const auto& line : log->Lines()) mentions += line.text.find("'nowhere'") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
  }
  // The root is put back before the pixel checks, which need only the picture already taken.
  SetContentRoot(previous);
  fs::remove_all(root);
  // The sprite fills x from 10 to 110, so its colours meet at 60; both samples stay 40 pixels away
  // from that seam.
  EXPECT_GT(At(20, 35).r, 200);
  EXPECT_LT(At(20, 35).b, 60);
  EXPECT_GT(At(100, 35).b, 200);
  EXPECT_LT(At(100, 35).r, 60);
  EXPECT_TRUE(Near(At(60, 125), {0, 1, 0, 1}, 3));
}

TEST_F(UiPicture, UiIsDrawnOverTheScene) {
  Block(world, {0, 0, 0}, {20, 1, 20}, {0, 1, 0, 1});
  Object& c = MakeCanvas(0);
  Element(c, {0, 0, float(W), 40}).AddComponent<Image>().color = {1, 0, 1, 1};
  Shoot();
  EXPECT_TRUE(Near(At(W / 2, 20), {1, 0, 1, 1}, 3));
  EXPECT_GT(At(W / 2, H / 2).g, 150);
}

}  // namespace
}  // namespace tf::platform::test
#endif
