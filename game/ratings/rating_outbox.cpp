/*
 * Keeps unsent rating updates as one JSON object in the store, keyed by id, and reads it afresh
 * for each operation. Send writes the update there before dispatching it; success removes the
 * entry and tries the rest, failure leaves it. The in-flight ids live in memory only and keep
 * Resend from dispatching an update that still awaits its answer.
 */
#include "game/ratings/rating_outbox.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace tf {

RatingOutbox& RatingOutbox::Shared() {
  static auto* outbox = new RatingOutbox();
  return *outbox;
}

DbJson RatingOutbox::Load() {
  std::string text = Store::Current().GetString(kStoreKey);
  if (text.empty()) return DbJson::object();
  // With exceptions off, malformed text gives a discarded value, which the is_object test below
  // catches.
  DbJson kept = DbJson::parse(text, nullptr, false);
  if (!kept.is_object()) {
    Log::ErrorF("The store's \"{}\" is not a list of ratings; it is left as it is and not sent", kStoreKey);
    return DbJson::object();
  }
  return kept;
}

void RatingOutbox::Keep(const DbJson& kept) {
  if (kept.empty()) {
    Store::Current().DeleteKey(kStoreKey);
  } else {
    Store::Current().SetString(kStoreKey, kept.dump());
  }
}

void RatingOutbox::Send(const std::string& id, const DbUpdate& update) {
  DbJson kept = Load();
  DbJson entry = DbJson::object();
  for (const auto& [path, value] : update) entry[path] = value;
  kept[id] = std::move(entry);
  Keep(kept);
  Dispatch(id, update);
}

void RatingOutbox::Resend() {
  // A local copy, so a Confirm that rewrites the store cannot disturb this loop's iterators.
  DbJson kept = Load();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (_inFlight.count(it.key()) || !it.value().is_object()) continue;
    DbUpdate update;
    for (auto p = it.value().begin(); p != it.value().end(); ++p) update.emplace(p.key(), p.value());
    Dispatch(it.key(), update);
  }
}

size_t RatingOutbox::Count() const { return Load().size(); }

void RatingOutbox::Dispatch(const std::string& id, const DbUpdate& update) {
  _inFlight.insert(id);
  Database::Current().UpdateChildren(update)->ContinueWith([this, id](const DbTask& task) {
    // Cleared on failure too, or Resend would skip this id until the process restarts.
    _inFlight.erase(id);
    if (task.IsFaulted()) {
      Log::ErrorF("A rating could not be sent ({}); it is kept and sent again later", task.Error());
      return;
    }
    Confirm(id);
    // Only after a success: resending on failure would retry without pause while the database is
    // unreachable.
    Resend();
  });
}

void RatingOutbox::Confirm(const std::string& id) {
  DbJson kept = Load();
  kept.erase(id);
  Keep(kept);
}

}  // namespace tf
