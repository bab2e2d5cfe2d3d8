#pragma once
// Finding and opening the store file so that the game always gets a store that works.
#include <memory>
#include <string>

#include "engine/store/key_value_store.h"

namespace tf {

// Where the store file lives: `cliOverride` (the app's command-line option) if given, else
// $TILEFALL_STORE, else $XDG_DATA_HOME/tilefall/tilefall.db (an absolute XDG_DATA_HOME only),
// else $HOME/.local/share/tilefall/tilefall.db. Empty values count as unset. Empty when none
// of them is set.
std::string DefaultStorePath(const char* cliOverride);

// Opens the SQLite store at `path`, creating its folder and the file as needed. Never fails:
//  - a file that is not a store (garbage, damaged) is reported, renamed to
//    "<path>.corrupt-<n>" (kept, never deleted) and a new empty store is created in its place;
//  - a folder that cannot be created, a file that cannot be opened, or one written by a newer
//    version is reported and a MemoryStore is returned, so the run goes on without saving.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path);

}  // namespace tf
