/*
 * Reads and writes localStorage items through small JavaScript functions that hand strings back as
 * malloc'd UTF-8. Both results pass through Take, which copies and frees them; for a read null
 * means no text, for a write it means success.
 */
#include "platform/web/local_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace tf::platform {

namespace {

// A fresh malloc'd copy of the item, or null when it is absent or the storage is switched off.
EM_JS(char*, tf_storage_read, (const char* name), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(name));
    if (text === null) return 0;
    // One byte more for the terminator: "é" is two bytes in UTF-8, so three are allocated.
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (e) {
    return 0;
  }
});

// Null on success, else a malloc'd message.
EM_JS(char*, tf_storage_write, (const char* name, const char* text), {
  try {
    // Throws when the quota is used up or storage is blocked; the catch turns that into the
    // message.
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (e) {
    const message = String(e && e.message ? e.message : e);
    const size = lengthBytesUTF8(message) + 1;
    const copy = _malloc(size);
    stringToUTF8(message, copy, size);
    return copy;
  }
});

// Takes ownership of the pointer, which must not be used afterwards.
std::optional<std::string> Take(char* text) {
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

std::optional<std::string> LocalStorageSlots::Read(const std::string& name) const {
  return Take(tf_storage_read(name.c_str()));
}

bool LocalStorageSlots::Write(const std::string& name, const std::string& text, std::string& error) {
  if (auto message = Take(tf_storage_write(name.c_str(), text.c_str()))) {
    error = *message;
    return false;
  }
  return true;
}

std::unique_ptr<KeyValueStore> OpenBrowserStore() {
  return OpenDocumentStore(std::make_shared<LocalStorageSlots>(), "tilefall.store");
}

}  // namespace tf::platform
