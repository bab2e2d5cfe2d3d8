#pragma once
// The label that shows the average of every stored rating, read once when its scene starts.
#include <vector>

#include "engine/core/handle.h"
#include "engine/store/realtime_database.h"
#include "game/ratings/firebase_connection.h"

namespace tf {

class Text;

class AvgRating : public FirebaseConnection {
  TF_COMPONENT(AvgRating)
 public:
  static constexpr const char* kLoadFailedText = "Can't load ratings";
  // Shown after the label's text while there are no ratings at all.
  static constexpr const char* kNoRatingsText = "no ratings yet";

  std::vector<DbJson> ratingList;
  float avg = 0.f;
  Handle<Text> text;

  void Awake() override;
  void Start() override;

  // The whole number in a score's text, 0 when the text is not one (such as "4.5").
  static int32_t ParseScore(const DbJson& score);
  // `sum` / `count` rounded to 3 places, halves away from zero.
  static float Average(float sum, size_t count);
  // `value` as the user's locale writes it.
  static std::string FormatNumber(float value);

 private:
  void ShowRatings(const DbTask& read);
};

}  // namespace tf
