#pragma once
// The base of the rating components: opens the realtime database at the root before the first
// frame and reports, without waiting for it, whether the database can be used.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/store/realtime_database.h"

namespace tf {

class FirebaseConnection : public Component {
  TF_COMPONENT(FirebaseConnection)
 public:
  static const std::string path;  // "/", the root
  DatabaseReference db;

  void Start() override;

 protected:
  // The steps every rating component runs before its first frame.
  void OpenConnection();
};

}  // namespace tf
