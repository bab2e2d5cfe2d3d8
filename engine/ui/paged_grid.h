#pragma once
// Lays out the children of its object (those with a RectTransform) in a grid of equal cells,
// row by row from the top, centred across, and shows one page of rows at a time: a menu can
// grow by adding children without placing any of them. Children off the current page are
// switched off. Optional controls: a previous and a next button (usable only where there is
// a page to go to) and a label that reads "page / pages".
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace tf {

class PagedGrid : public Component {
  TF_COMPONENT(PagedGrid)
 public:
  int32_t columns = 2;
  int32_t rowsPerPage = 4;
  Vec2 cellSize{460.f, 160.f};  // canvas units
  Vec2 spacing{40.f, 15.f};
  int32_t page = 0;  // from 0
  Handle<Button> previousButton;
  Handle<Button> nextButton;
  Handle<Text> pageLabel;

  int32_t PageCount() const;
  // The page that shows this child; -1 for an object that is not one of the grid's cells.
  int32_t PageOf(const Object& child) const;
  void NextPage();
  void PreviousPage();
  void ShowPage(int32_t index);

  void Start() override;
  void LateUpdate() override;

 private:
  int32_t PerPage() const;
  void Arrange();
  int32_t _arrangedPage = -1;
  size_t _arrangedCount = 0;
};

}  // namespace tf
