/*
 * Reads all children of "ratings" once and appends their average and count to the label's text.
 * Start opens the connection, which sets db, before it asks for the data; ShowRatings runs when
 * the read completes, collects the records and sums their scores. Parsing, rounding and number
 * formatting are static functions without state.
 */
#include "game/ratings/avg_rating.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <locale>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace tf {

TF_REGISTER_COMPONENT(AvgRating) { type.Base<FirebaseConnection>(); }

void AvgRating::Awake() { text = GetObject().GetComponent<Text>(); }

void AvgRating::Start() {
  OpenConnection();
  ratingList.clear();
  // The read can finish after this component is gone, so the callback holds a handle instead of
  // `this`.
  Handle<AvgRating> self(this);
  db.Child("ratings").GetValueAsync()->ContinueWith([self](const DbTask& read) {
    if (AvgRating* rating = self.Get()) rating->ShowRatings(read);
  });
}

// A JSON number goes through its dump, so 4 and "4" parse alike. from_chars accepts neither blanks
// nor a plus sign, so both are skipped first: " +5 " gives 5. It must also use up the whole text,
// and a value beyond 32 bits gives 0.
int32_t AvgRating::ParseScore(const DbJson& score) {
  std::string digits = score.is_string() ? score.get<std::string>() : score.dump();
  size_t begin = digits.find_first_not_of(" \t");
  size_t end = digits.find_last_not_of(" \t");
  if (begin == std::string::npos) return 0;
  if (digits[begin] == '+') ++begin;
  int32_t value = 0;
  const char* first = digits.data() + begin;
  const char* last = digits.data() + end + 1;
  auto [stop, error] = std::from_chars(first, last, value);
  return (error == std::errc() && stop == last) ? value : 0;
}

// `count` must be above 0; ShowRatings returns earlier for an empty list. 13 over 3 is 4.3333,
// which becomes 4333 and then 4.333.
float AvgRating::Average(float sum, size_t count) {
  double mean = static_cast<double>(sum / static_cast<float>(count));
  return static_cast<float>(std::round(mean * 1000.0) / 1000.0);
}

std::string AvgRating::FormatNumber(float value) {
  std::string number = fmt::format("{}", value);
  char point = '.';
  try {
    point = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::runtime_error&) {
    // An unknown locale name in the environment: keep the point.
  }
  for (char& c : number) {
    if (c == '.') c = point;
  }
  return number;
}

void AvgRating::ShowRatings(const DbTask& read) {
  Text* label = text.Get();
  if (read.IsFaulted()) {
    if (label) label->SetText(kLoadFailedText);
    return;
  }
  float sum = 0.f;
  for (const DataSnapshot& child : read.Result().Children()) {
    const DbJson& value = child.Value();
    if (!value.is_object() || !value.contains("score")) {
      // One record without a score abandons the whole result: the list is emptied, and the label
      // and avg stay as they were.
      Log::ErrorF("AvgRating: the rating ratings/{} has no \"score\"; the average is not shown", child.Key());
      ratingList.clear();
      return;
    }
    ratingList.push_back(value);
    sum += static_cast<float>(ParseScore(value["score"]));
  }
  if (!label) return;
  if (ratingList.empty()) {
    avg = 0.f;
    label->SetText(label->text + kNoRatingsText);
    return;
  }
  avg = Average(sum, ratingList.size());
  label->SetText(label->text + FormatNumber(avg) + " based on " + std::to_string(ratingList.size()) + " ratings");
}

}  // namespace tf
