#pragma once
// The store the game reads and writes: one per process, reached through Store::Current().
//
//   Store::SetCurrent(OpenStore(DefaultStorePath(cliPath)));   // the app, at start
//   Store::Current().SetBool("ratedUs", true);                 // game code
//   Store::SetCurrent(nullptr);                                // the app, at exit: closes the file
//
// Do not keep the reference across a SetCurrent: the old store is gone with it.
#include <memory>

#include "engine/store/key_value_store.h"
#include "engine/store/open_store.h"

namespace tf {

class Store {
 public:
  // A fresh MemoryStore until something sets another.
  static KeyValueStore& Current();
  // Makes `store` current (null: a fresh MemoryStore) and hands back the previous one, so a
  // caller can restore it or let it close.
  static std::unique_ptr<KeyValueStore> SetCurrent(std::unique_ptr<KeyValueStore> store);
};

}  // namespace tf
