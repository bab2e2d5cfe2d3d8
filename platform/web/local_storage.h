#pragma once
// The browser's localStorage as named texts for the document store (engine/store): synchronous,
// kept across reloads, one per page origin.
#include "engine/store/document_store.h"

namespace tf::platform {

class LocalStorageSlots final : public TextSlots {
 public:
  std::optional<std::string> Read(const std::string& name) const override;
  bool Write(const std::string& name, const std::string& text, std::string& error) override;
  std::string Describe() const override { return "localStorage"; }
};

// The game's store in this browser: localStorage item "tilefall.store".
std::unique_ptr<KeyValueStore> OpenBrowserStore();

}  // namespace tf::platform
