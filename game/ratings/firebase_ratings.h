#pragma once
// The rating controls' target: a rating record under "ratings" (kept in the outbox until the
// database has it), the last rating of this platform, and the thank-you text.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "game/ratings/firebase_connection.h"

namespace tf {

class ISaveToFirebase {
 public:
  virtual ~ISaveToFirebase() = default;
  // Writes each entry to the database, one after the other.
  virtual Routine DoSave(std::map<std::string, int32_t> dictionary) = 0;
};

// Writes integers as the Base64 of a present-value byte (01) and the 32-bit little-endian value.
class FirebaseSaveWriter {
 public:
  explicit FirebaseSaveWriter(DatabaseReference db) : _db(std::move(db)) {}
  static std::string Encode(int32_t value);
  // Ends when the database has answered the set, either way.
  Routine Save(std::string key, int32_t value);
  const DbTaskPtr& LastTask() const { return _lastTask; }

 private:
  DatabaseReference _db;
  DbTaskPtr _lastTask;
};

class FirebaseRatings : public FirebaseConnection, public ISaveToFirebase {
  TF_COMPONENT(FirebaseRatings)
 public:
  static constexpr const char* kRatedUsKey = "ratedUs";

  void Start() override;

  void AddRating(int32_t rating);
  void SaveRating(int32_t ratingValue);
  Routine DoSave(std::map<std::string, int32_t> dictionary) override;
  void DisableRatingsEnableThankYou(Object* thankYouText);

  // The local date and time, "<short date> - <short time>" in the user's locale.
  static std::string Timestamp();
};

}  // namespace tf
