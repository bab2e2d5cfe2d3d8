#pragma once
// Ratings that have not reached the database yet. Each rating's update is kept in the store
// (key "ratingsOutbox") before it is sent and removed once the database confirms it; whatever is
// left is sent again at the next start of the rating controls and after the next update that
// succeeds. An update always carries its rating's push key, so sending it twice writes one record.
#include <set>
#include <string>

#include "engine/store/realtime_database.h"

namespace tf {

class RatingOutbox {
 public:
  static constexpr const char* kStoreKey = "ratingsOutbox";

  static RatingOutbox& Shared();

  // Keeps `update` under `id` (the rating's push key), then sends it to Database::Current().
  void Send(const std::string& id, const DbUpdate& update);
  // Sends every kept update that is not on its way already.
  void Resend();
  // Updates kept in the store.
  size_t Count() const;
  // Forgets which updates are on their way (a test's fresh process).
  void ResetInFlight() { _inFlight.clear(); }

 private:
  void Dispatch(const std::string& id, const DbUpdate& update);
  void Confirm(const std::string& id);
  static DbJson Load();
  static void Keep(const DbJson& kept);

  std::set<std::string> _inFlight;
};

}  // namespace tf
