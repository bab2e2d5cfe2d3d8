// A grid that places its children itself and shows a page of them at a time: fourteen cells
// make two pages of eight, the short last row is centred, and the page controls follow.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/paged_grid.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tf {
namespace {

TEST(PagedGridTest, FourteenCellsMakeTwoPagesOfEight) {
  World world;
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& gridObject = world.CreateObject("Grid", &canvas);
  gridObject.AddComponent<RectTransform>();
  PagedGrid& grid = gridObject.AddComponent<PagedGrid>();
  std::vector<Object*> cells;
  for (int i = 0; i < 14; ++i) {
    cells.push_back(&world.CreateObject("Cell" + std::to_string(i), &gridObject));
    cells.back()->AddComponent<RectTransform>();
  }
  Button& previous = world.CreateObject("Previous", &canvas).AddComponent<Button>();
  Button& next = world.CreateObject("Next", &canvas).AddComponent<Button>();
  Text& label = world.CreateObject("Label", &canvas).AddComponent<Text>();
  grid.previousButton.Reset(&previous);
  grid.nextButton.Reset(&next);
  grid.pageLabel.Reset(&label);
  world.Step();

  EXPECT_EQ(grid.PageCount(), 2);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(cells[size_t(i)]->ActiveSelf(), i < 8) << i;
  const RectTransform& first = *cells[0]->GetComponent<RectTransform>();
  const RectTransform& second = *cells[1]->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(first.anchoredPosition.x, -250.f);  // two cells of 460 with 40 between, centred
  EXPECT_FLOAT_EQ(second.anchoredPosition.x, 250.f);
  EXPECT_FLOAT_EQ(cells[2]->GetComponent<RectTransform>()->anchoredPosition.y, -(80.f + 175.f));
  EXPECT_FALSE(previous.interactable);
  EXPECT_TRUE(next.interactable);
  EXPECT_EQ(label.text, "1 / 2");

  grid.NextPage();
  for (int i = 0; i < 14; ++i) EXPECT_EQ(cells[size_t(i)]->ActiveSelf(), i >= 8) << i;
  EXPECT_TRUE(previous.interactable);
  EXPECT_FALSE(next.interactable);
  EXPECT_EQ(label.text, "2 / 2");
  grid.NextPage();  // no third page
  EXPECT_EQ(grid.page, 1);

  // A fifteenth cell ends a short row, which is centred.
  Object& late = world.CreateObject("Cell14", &gridObject);
  late.AddComponent<RectTransform>();
  world.Step();
  EXPECT_FLOAT_EQ(late.GetComponent<RectTransform>()->anchoredPosition.x, 0.f);
  EXPECT_TRUE(late.ActiveSelf());

  // The page of a cell, counted over the cells only; anything else is on none.
  world.CreateObject("NoCell", &gridObject);
  EXPECT_EQ(grid.PageOf(*cells[7]), 0);
  EXPECT_EQ(grid.PageOf(*cells[8]), 1);
  EXPECT_EQ(grid.PageOf(late), 1);
  EXPECT_EQ(grid.PageOf(label.GetObject()), -1);
  EXPECT_EQ(grid.PageOf(*world.Find("NoCell")), -1);
}

}  // namespace
}  // namespace tf
