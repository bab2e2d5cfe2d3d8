/*
 * Copies one rating's fields into a JSON object; the rating itself stays unchanged.
 */
#include "game/ratings/rating_entry.h"

namespace tf {

DbJson RatingEntry::ToDictionary() const {
  return DbJson{{"uid", uid}, {"score", score}, {"timestamp", timestamp}, {"resolution", resolution}};
}

}  // namespace tf
