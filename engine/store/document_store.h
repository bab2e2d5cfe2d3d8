#pragma once
// A store kept as one JSON text under a name in a storage of named texts: the browser's
// localStorage, where there is no file for SQLite. Same keys, types and rules as the store
// file (docs/store.md, "The browser's store"):
//
//   {"version": 1, "values": {"levelRestartCounter": {"type": "int32", "value": 3}, ...}}
//
// The whole text is read once at opening and written again after every change.
#include <memory>
#include <optional>
#include <string>

#include "engine/store/key_value_store.h"

namespace tf {

// Named texts that outlive the process.
class TextSlots {
 public:
  virtual ~TextSlots() = default;
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
  // False with the reason in `error` (quota exceeded, storage switched off).
  virtual bool Write(const std::string& name, const std::string& text, std::string& error) = 0;
  // "localStorage" for messages.
  virtual std::string Describe() const = 0;
};

// Never fails, like OpenStore:
//  - a text that is not a store is reported, copied to "<name>.corrupt-<n>" (the first free n,
//    kept, never deleted) and a new empty store starts in its place;
//  - a text written by a newer version, or a damaged one that cannot be copied aside, is
//    reported and a MemoryStore is returned, so the run goes on without saving.
// A value whose type is unknown or that does not fit its type reads as absent, is reported
// with its key, and stays in the text until the key is written.
std::unique_ptr<KeyValueStore> OpenDocumentStore(std::shared_ptr<TextSlots> slots, const std::string& name);

}  // namespace tf
