/*
 * Shows and hides a panel, and closes it on a timer after a rating. Rated hides the stars and
 * starts CloseLater, which waits in real time, so a paused game clock does not hold up the
 * closing.
 */
#include "game/ratings/rating_panel.h"

namespace tf {

TF_REGISTER_COMPONENT(RatingPanel) {
  type.Field("panel", &RatingPanel::panel)
      .Field("stars", &RatingPanel::stars)
      .Field("closeDelay", &RatingPanel::closeDelay)
      .Op("Open", &RatingPanel::Open)
      .Op("Close", &RatingPanel::Close)
      .Op("Rated", &RatingPanel::Rated);
}

void RatingPanel::Open() {
  if (Object* p = panel.Get()) p->SetActive(true);
}

void RatingPanel::Close() {
  if (Object* p = panel.Get()) p->SetActive(false);
}

void RatingPanel::Rated() {
  if (Object* s = stars.Get()) s->SetActive(false);
  StartRoutine(CloseLater());
}

Routine RatingPanel::CloseLater() {
  co_await SecondsRealtime{closeDelay};
  Close();
}

}  // namespace tf
