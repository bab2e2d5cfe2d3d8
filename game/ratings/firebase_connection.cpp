#include "game/ratings/firebase_connection.h"

#include "engine/core/log.h"

namespace tf {

const std::string FirebaseConnection::path = "/";

TF_REGISTER_COMPONENT(FirebaseConnection) {}

void FirebaseConnection::Start() { OpenConnection(); }

void FirebaseConnection::OpenConnection() {
  // The database (embedded, or remote at the address from the settings) was chosen at start-up.
  RealtimeDatabase& database = Database::Current();
  db = DatabaseReference(&database, path);
  database.CheckDependencies()->ContinueWith([](const DbTask& check) {
    if (check.Status() == DependencyStatus::Available) {
      Log::Info("Firebase ok");
    } else {
      Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(check.Status()));
    }
  });
}

}  // namespace tf
