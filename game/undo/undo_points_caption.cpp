#include "game/undo/undo_points_caption.h"

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoPointsCaption) {
  type.Field("undoMoveData", &UndoPointsCaption::undoMoveData)
      .Field("singular", &UndoPointsCaption::singular)
      .Field("plural", &UndoPointsCaption::plural);
}

void UndoPointsCaption::Start() {
  if (undoMoveData) Show(undoMoveData->UndoPoints);
}

void UndoPointsCaption::Update() {
  // The text changes only when the count does, so a steady frame allocates nothing.
  if (undoMoveData && (!_hasShown || undoMoveData->UndoPoints != _shown)) Show(undoMoveData->UndoPoints);
}

void UndoPointsCaption::Show(int32_t points) {
  _shown = points;
  _hasShown = true;
  if (Text* text = GetObject().GetComponent<Text>()) text->text = points == 1 ? singular : plural;
}

}  // namespace tf
