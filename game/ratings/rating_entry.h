#pragma once
// One rating as it is stored under "ratings": who (the platform), what, when and on which screen.
#include <cstdint>
#include <string>

#include "engine/store/realtime_database.h"

namespace tf {

struct RatingEntry {
  std::string uid;  // the platform's name, not a user identity
  int32_t score = 0;
  std::string timestamp;
  std::string resolution;  // "<width>/<height>" in pixels

  RatingEntry(std::string uid, int32_t score, std::string timestamp, std::string resolution)
      : uid(std::move(uid)), score(score), timestamp(std::move(timestamp)), resolution(std::move(resolution)) {}

  // {"uid", "score", "timestamp", "resolution"}; "score" a number, the rest text.
  DbJson ToDictionary() const;
};

}  // namespace tf
