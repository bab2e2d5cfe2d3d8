// The user interface in drawing order with its looks, before any GL: canvases by sort order,
// parents under children, group alpha, button states, and what is not drawn.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/ui_draw_list.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tf::platform::test {
namespace {

// Marks each label with one quad whose colour is the label's.
class MarkerShaper final : public TextShaper {
 public:
  // The colour given here is the one the builder worked out, with group alpha and button state in
  // it, not the Text's own, so the tests can see a label fade. One quad for each label also keeps
  // the quad counts easy to foresee.
  void Shape(const Text&, const Rect& rect, float, Color color, std::vector<UiQuad>& out) override {
    UiQuad q;
    q.kind = UiQuadKind::Glyph;
    q.rect = rect;
    q.color = color;
    out.push_back(q);
  }
};

class UiList : public ::testing::Test {
 protected:
  // The returned references let a test nest further objects or change a component in the same
  // line.
  Object& CanvasObject(const char* name, int order) {
    Object& o = world.CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  }
  Image& Picture(Object& parent, Color c, const char* name = "Image") {
    Object& o = world.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {200.f, 100.f};
    Image& image = o.AddComponent<Image>();
    image.color = c;
    return image;
  }
  // The label is added to the given object itself, not to a child, so an image and its text share
  // one object and one rectangle.
  Text& Label(Object& parent, Color c) {
    Text& t = parent.AddComponent<Text>();
    t.text = "label";
    t.color = c;
    return t;
  }
  // The canvases are handed over as the world finds them; putting them in order is the builder's
  // work. The result is the fixture's own list, which the next Build overwrites.
  std::vector<UiQuad>& Build() {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    builder.Build(canvases, {1080.f, 1920.f}, &shaper, nullptr, quads);
    return quads;
  }

  World world;
  MarkerShaper shaper;
  UiDrawListBuilder builder;
  std::vector<UiQuad> quads;
};

// The canvas with the lower order is made second, so drawing in order of creation would fail.
// Within a canvas the walk goes depth first: the red parent, its green child, then the blue
// sibling.
TEST_F(UiList, CanvasesDrawBySortOrderAndChildrenOverTheirParents) {
  Object& top = CanvasObject("Top", 5);
  Object& bottom = CanvasObject("Bottom", -1);
  Image& parent = Picture(top, {1, 0, 0, 1});
  Picture(parent.GetObject(), {0, 1, 0, 1});
  Picture(top, {0, 0, 1, 1});
  Picture(bottom, {1, 1, 0, 1});
  const auto& q = Build();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].color, (Color{1, 1, 0, 1})) << "the lower canvas first";
  EXPECT_EQ(q[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(q[2].color, (Color{0, 1, 0, 1})) << "a child over its parent";
  EXPECT_EQ(q[3].color, (Color{0, 0, 1, 1})) << "a later sibling over an earlier one";
}

// Only the first picture and its label may draw. The others each leave out a quad for a different
// reason: a disabled component, an inactive object, a colour with zero alpha, and an empty text on
// an image that is itself see-through.
TEST_F(UiList, ImageUnderItsOwnLabelAndNothingForWhatIsOffOrEmpty) {
  Object& c = CanvasObject("C", 0);
  Image& both = Picture(c, {0.5f, 0.5f, 0.5f, 1});
  Label(both.GetObject(), {1, 1, 1, 1});
  Picture(c, {1, 0, 0, 1}).SetEnabled(false);
  Picture(c, {1, 0, 0, 1}).GetObject().SetActive(false);
  Picture(c, {1, 0, 0, 0});  // fully see-through
  Label(Picture(c, {0, 0, 0, 0}).GetObject(), {1, 1, 1, 1}).text.clear();
  const auto& q = Build();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].kind, UiQuadKind::Solid);
  EXPECT_EQ(q[1].kind, UiQuadKind::Glyph);
}

// The inner picture gets 0.5 * 0.5 = 0.25. The one that ignores its parents keeps its own 0.8,
// where multiplying by the outer group would give 0.4.
TEST_F(UiList, GroupsMultiplyTheirAlphaDownUnlessOneIgnoresItsParents) {
  Object& c = CanvasObject("C", 0);
  Object& outer = world.CreateObject("Outer", &c);
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  Object& inner = world.CreateObject("Inner", &outer);
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  Picture(inner, {1, 1, 1, 1});
  Object& alone = world.CreateObject("Alone", &outer);
  CanvasGroup& own = alone.AddComponent<CanvasGroup>();
  own.alpha = 0.8f;
  own.ignoreParentGroups = true;
  Picture(alone, {1, 1, 1, 1});
  Object& off = world.CreateObject("Off", &c);
  off.AddComponent<CanvasGroup>().alpha = 0.1f;
  // Switched off with its alpha still at 0.1, so the picture would come out faint if the builder
  // did not check that the group is enabled.
  off.GetComponent<CanvasGroup>()->SetEnabled(false);
  Picture(off, {1, 1, 1, 1});
  const auto& q = Build();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(q[1].color.a, 0.8f);
  EXPECT_FLOAT_EQ(q[2].color.a, 1.f) << "a disabled group changes nothing";
}

TEST_F(UiList, ButtonsAreRoundedDarkerWhenPressedAndGreyWhenTheyCannotBeUsed) {
  Object& c = CanvasObject("C", 0);
  const Color gold{0.9f, 0.7f, 0.2f, 1.f};
  struct Case {
    const char* what;
    // Lambdas that capture nothing turn into plain function pointers, so each case can carry its
    // own change to the button.
    void (*set)(Button&);
  } cases[] = {
      {"normal", [](Button&) {}},
      {"pressed", [](Button& b) { b.SetPressed(true); }},
      {"not interactable", [](Button& b) { b.SetInteractable(false); }},
      {"group forbids it", [](Button& b) { b.GetObject().AddComponent<CanvasGroup>().interactable = false; }},
  };
  // Every case adds an image and then its label, so case k has its image at quad 2k and its label
  // at 2k + 1: eight quads for four cases.
  for (const Case& k : cases) {
    Image& image = Picture(c, gold);
    Label(image.GetObject(), {0.1f, 0.1f, 0.1f, 1.f});
    k.set(image.GetObject().AddComponent<Button>());
  }
  const auto& q = Build();
  ASSERT_EQ(q.size(), 8u);
  const UiQuad& normal = q[0];
  const UiQuad& pressed = q[2];
  EXPECT_EQ(normal.color, gold);
  EXPECT_GT(normal.radius, 10.f) << "buttons have round corners";
  EXPECT_LT(pressed.color.r, normal.color.r);
  EXPECT_LT(pressed.color.g, normal.color.g);
  // A pressed button gets darker but stays opaque; only those that cannot be used fade.
  EXPECT_FLOAT_EQ(pressed.color.a, 1.f);
  // Quads 4 and 6 are the images of the last two cases, and i / 2 leads back to the case for the
  // message. A button switched off itself and one forbidden by a group must look alike in these
  // checks.
  for (size_t i : {4u, 6u}) {
    const UiQuad& grey = q[i];
    EXPECT_LT(grey.color.a, 1.f) << cases[i / 2].what;
    // The gap between red and blue measures how far a colour is from grey: 0.9 - 0.2 = 0.7 for the
    // gold, less once it is greyed.
    EXPECT_LT(grey.color.r - grey.color.b, normal.color.r - normal.color.b) << "nearer grey: " << cases[i / 2].what;
    EXPECT_LT(q[i + 1].color.a, 1.f) << "its label fades with it";
  }
}

// The nested canvas is a child of the outer one yet sorts by its own order, 0 against 10, so it
// comes first. Two quads in all show that the outer canvas does not draw the nested picture a
// second time.
TEST_F(UiList, NestedCanvasIsDrawnInItsOwnTurn) {
  Object& outer = CanvasObject("Outer", 10);
  Picture(outer, {1, 0, 0, 1});
  Object& nested = world.CreateObject("Nested", &outer);
  nested.AddComponent<Canvas>().sortingOrder = 0;
  Picture(nested, {0, 1, 0, 1});
  const auto& q = Build();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].color, (Color{0, 1, 0, 1})) << "the nested canvas sorts below the outer one";
  EXPECT_EQ(q[1].color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tf::platform::test
#endif
