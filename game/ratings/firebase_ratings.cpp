/*
 * Stores a player's rating in two ways, both relying on the db that Start opens. AddRating builds
 * a record under a new key and hands it to the shared outbox, whose Resend is called at every
 * Start. SaveRating writes an encoded number under a key for the platform, in a routine that waits
 * for the write and logs the outcome.
 */
#include "game/ratings/firebase_ratings.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "engine/core/base64.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/ratings/rating_entry.h"
#include "game/ratings/rating_outbox.h"

namespace tf {

TF_REGISTER_COMPONENT(FirebaseRatings) {
  type.Base<FirebaseConnection>()
      .Op("AddRating", &FirebaseRatings::AddRating)
      .Op("SaveRating", &FirebaseRatings::SaveRating)
      .Op("DisableRatingsEnableThankYou", &FirebaseRatings::DisableRatingsEnableThankYou);
}

std::string FirebaseSaveWriter::Encode(int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  // A leading 1, then the value with its low byte first. Shifts make the order independent of the
  // machine: 5 becomes 1, 5, 0, 0, 0, and -1 becomes 1 and four bytes of 0xff.
  const char bytes[5] = {1, static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
                         static_cast<char>((bits >> 16) & 0xff), static_cast<char>((bits >> 24) & 0xff)};
  // The length is given because the bytes may contain zeros, which would end a C string early.
  return Base64Encode(std::string_view(bytes, 5));
}

namespace {
// Built outside the routine: a lambda type inside a coroutine frame has no linkage.
Until TaskCompleted(DbTaskPtr task) {
  return Until{[task = std::move(task)] { return task->IsCompleted(); }};
}
}  // namespace

Routine FirebaseSaveWriter::Save(std::string key, int32_t value) {
  DbTaskPtr task = _db.Child(key).SetValueAsync(Encode(value));
  // Kept for DoSave, which checks it for a fault after the wait; Save itself reports nothing.
  _lastTask = task;
  co_await TaskCompleted(task);
}

void FirebaseRatings::Start() {
  OpenConnection();
  RatingOutbox::Shared().Resend();
}

std::string FirebaseRatings::Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream text;
  try {
    text.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale name in the environment: the classic formats still read well.
  }
  text << std::put_time(&local, "%x") << " - " << std::put_time(&local, "%H:%M");
  return text.str();
}

void FirebaseRatings::AddRating(int32_t rating) {
  DatabaseReference entry = db.Child("ratings").Push();
  const std::string key = entry.Key();
  const Input& input = GetWorld().GetModule<Input>();
  // The screen size is stored as text, such as "1080/1920".
  RatingEntry record(SystemInfo::PlatformName(), rating, Timestamp(),
                     std::to_string(input.ScreenWidth()) + "/" + std::to_string(input.ScreenHeight()));
  RatingOutbox::Shared().Send(key, DbUpdate{{"ratings/" + key, record.ToDictionary()}});
  // Set as soon as the outbox has been given the rating, without waiting for an answer.
  Store::Current().SetBool(kRatedUsKey, true);
}

void FirebaseRatings::SaveRating(int32_t ratingValue) {
  try {
    // Calling this before Start ends in the catch below, as a log line instead of an exception for
    // the caller.
    if (!db.Valid()) throw std::runtime_error("the database is not open yet (the component has not started)");
    std::map<std::string, int32_t> dictionary{{"overall_rating_" + SystemInfo::PlatformName(), ratingValue}};
    StartRoutine(DoSave(std::move(dictionary)));
  } catch (const std::exception& e) {
    Log::Error("There was a problem with Firebase at " + GetObject().Name() + "\n Stacktrace: " + e.what());
  }
}

// Takes the map by value: the routine can outlive SaveRating's locals, and the loop keeps
// references into the map across each co_await.
Routine FirebaseRatings::DoSave(std::map<std::string, int32_t> dictionary) {
  Log::Info("Saving...");
  FirebaseSaveWriter writer(db);
  for (const auto& [key, value] : dictionary) co_await writer.Save(key, value);
  if (writer.LastTask() && writer.LastTask()->IsFaulted()) {
    Log::Error("Save Failed");
    Log::Error(writer.LastTask()->Error());
  } else {
    Log::Info("Save Successful");
  }
}

// A null object is ignored, and one without a Text is shown with no fade.
void FirebaseRatings::DisableRatingsEnableThankYou(Object* thankYouText) {
  if (!thankYouText) return;
  thankYouText->SetActive(true);
  if (Text* label = thankYouText->GetComponent<Text>()) {
    Tweens::Fade(GetWorld(), *label, 1.f, 0.5f).SetEase(Ease::Linear);
  }
}

}  // namespace tf
