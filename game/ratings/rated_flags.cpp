/*
 * Both components read the stored flag once, in Start, so a rating given while the scene runs
 * changes nothing here until their Start runs again.
 */
#include "game/ratings/rated_flags.h"

#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/ratings/firebase_ratings.h"

namespace tf {

TF_REGISTER_COMPONENT(ChangeTextIfRated) {}
TF_REGISTER_COMPONENT(CheckIfRatedUs) {}

void ChangeTextIfRated::Start() {
  if (!Store::Current().GetBool(FirebaseRatings::kRatedUsKey)) return;
  if (Text* label = GetObject().GetComponent<Text>()) label->SetText(kRatedText);
}

void CheckIfRatedUs::Start() {
  if (Store::Current().GetBool(FirebaseRatings::kRatedUsKey)) GetObject().SetActive(false);
}

}  // namespace tf
