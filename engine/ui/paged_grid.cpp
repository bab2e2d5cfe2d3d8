/*
 * Places the cells of one page and switches the others off. Start and the page operations go
 * through ShowPage, which clamps the page before Arrange uses it, and LateUpdate does so again
 * when the page or the cell count differs from what Arrange last recorded. PageOf and Arrange must
 * number the cells alike, in child order and skipping children without a RectTransform.
 */
#include "engine/ui/paged_grid.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace tf {

TF_REGISTER_COMPONENT(PagedGrid) {
  type.Field("columns", &PagedGrid::columns)
      .Field("rowsPerPage", &PagedGrid::rowsPerPage)
      .Field("page", &PagedGrid::page)
      .Field("previousButton", &PagedGrid::previousButton)
      .Field("nextButton", &PagedGrid::nextButton)
      .Field("pageLabel", &PagedGrid::pageLabel)
      .Op("NextPage", &PagedGrid::NextPage)
      .Op("PreviousPage", &PagedGrid::PreviousPage)
      .Op("ShowPage", &PagedGrid::ShowPage);
  AddVec2Field("cellSize", &PagedGrid::cellSize);
  AddVec2Field("spacing", &PagedGrid::spacing);
}

namespace {
size_t CellCount(const Object& o) {
  size_t n = 0;
  for (const Object* child : o.Children()) n += child->GetComponent<RectTransform>() ? 1 : 0;
  return n;
}
}  // namespace

// Holding both factors to at least 1 keeps the divisions by this value from dividing by zero.
int32_t PagedGrid::PerPage() const { return std::max(1, columns) * std::max(1, rowsPerPage); }

int32_t PagedGrid::PageCount() const {
  const int32_t cells = int32_t(CellCount(GetObject()));
  // Rounds up: at 8 per page, 9 cells give (9 + 7) / 8 = 2 pages. An empty grid still has one.
  return std::max(1, (cells + PerPage() - 1) / PerPage());
}

int32_t PagedGrid::PageOf(const Object& child) const {
  int32_t i = 0;
  for (const Object* cell : GetObject().Children()) {
    if (!cell->GetComponent<RectTransform>()) continue;
    if (cell == &child) return i / PerPage();
    ++i;
  }
  return -1;
}

void PagedGrid::NextPage() { ShowPage(page + 1); }
void PagedGrid::PreviousPage() { ShowPage(page - 1); }

void PagedGrid::ShowPage(int32_t index) {
  page = std::clamp(index, 0, PageCount() - 1);
  Arrange();
}

void PagedGrid::Start() { ShowPage(page); }

// Children may come later (a scene adds its buttons): arrange again when their number changes.
void PagedGrid::LateUpdate() {
  // ShowPage also pulls the page back after cells went away: at 8 per page, a drop to 9 cells
  // turns page 2 into page 1.
  if (page != _arrangedPage || CellCount(GetObject()) != _arrangedCount) ShowPage(page);
}

void PagedGrid::Arrange() {
  const int32_t cols = std::max(1, columns);
  const int32_t first = page * PerPage();
  int32_t i = 0;
  for (Object* child : GetObject().Children()) {
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // Negative for cells on earlier pages, PerPage() or more for those on later ones.
    const int32_t onPage = i - first;
    const bool shown = onPage >= 0 && onPage < PerPage();
    if (shown) {
      const int32_t row = onPage / cols, col = onPage % cols;
      // A short last row is centred as well.
      const int32_t remaining = int32_t(CellCount(GetObject())) - (first + row * cols);
      // With 2 columns and 3 cells, the second row has 3 - 2 = 1 cell left.
      const int32_t inRow = std::min(cols, remaining);
      const float rowWidth = float(inRow) * cellSize.x + float(inRow - 1) * spacing.x;
      rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
      rt->pivot = {0.5f, 0.5f};
      rt->sizeDelta = cellSize;
      // Two cells of 460 with a gap of 40 make a row 960 wide with centres at -250 and 250; a cell
      // alone in its row lands at 0. Rows run downwards from the top anchor, hence the minus.
      rt->anchoredPosition = {-rowWidth * 0.5f + cellSize.x * 0.5f + float(col) * (cellSize.x + spacing.x),
                              -(cellSize.y * 0.5f + float(row) * (cellSize.y + spacing.y))};
    }
    if (child->ActiveSelf() != shown) child->SetActive(shown);
    ++i;
  }
  _arrangedPage = page;
  _arrangedCount = size_t(i);
  const int32_t pages = PageCount();
  if (Button* b = previousButton.Get()) b->SetInteractable(page > 0);
  if (Button* b = nextButton.Get()) b->SetInteractable(page + 1 < pages);
  if (Text* label = pageLabel.Get()) {
    const std::string text = fmt::format("{} / {}", page + 1, pages);
    if (label->text != text) label->text = text;  // no allocation while the page holds
  }
}

}  // namespace tf
