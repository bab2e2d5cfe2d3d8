#include "engine/store/store.h"

#include "engine/store/memory_store.h"

namespace tf {

namespace {
// Never destroyed: a store closing during static destruction could log into a log that is
// already gone. Closing the file at exit is the app's SetCurrent(nullptr); every write is on
// disk before that anyway.
std::unique_ptr<KeyValueStore>& Slot() {
  static auto* slot = new std::unique_ptr<KeyValueStore>(std::make_unique<MemoryStore>());
  return *slot;
}
}  // namespace

KeyValueStore& Store::Current() { return *Slot(); }

std::unique_ptr<KeyValueStore> Store::SetCurrent(std::unique_ptr<KeyValueStore> store) {
  if (!store) store = std::make_unique<MemoryStore>();
  Slot().swap(store);
  return store;
}

}  // namespace tf
