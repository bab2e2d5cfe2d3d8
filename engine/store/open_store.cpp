/*
 * Chooses a path for the store and turns each way of failing to open it into a usable store.
 * OpenStore makes the path absolute, ensures its folder exists, opens the file with SqliteStore
 * and acts on the status it gets back. A file that is not a store goes to ReplaceDamaged, which
 * moves it aside and opens the path once more. The other failures are logged and end in a
 * MemoryStore, so callers never receive null.
 */
#include "engine/store/open_store.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/store/store_limits.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace tf {

namespace fs = std::filesystem;

namespace {


const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Trailing slashes are dropped first, so "/data/" and "a/b" give "/data/a/b", and a base of "/"
// gives "/a/b".
std::string Join(std::string base, const char* tail) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + tail;
}

// Anything there, even a dangling link or a name we may not look at, counts: it is never replaced.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Takes the lowest unused number: with copies 1 and 2 present the result ends in 3. A number freed
// by deleting a copy is used again, so numbers do not tell the age of copies.
std::optional<std::string> FreeCorruptName(const std::string& path) {
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    if (!Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

// Renames the file to the first free "<path>.corrupt-<n>". Returns the new name, or nothing with
// `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  const std::optional<std::string> target = FreeCorruptName(path);
  if (!target) {
    error = "no free name " + path + ".corrupt-<n>";
    return std::nullopt;
  }
  std::error_code ec;
  // A rename can replace an existing target, which is why a free name is looked for first. The new
  // name is in the same folder, so no data has to be copied.
  fs::rename(path, *target, ec);
  if (ec) {
    error = "cannot rename it: " + ec.message();
    return std::nullopt;
  }
  return target;
}

std::unique_ptr<KeyValueStore> InMemory() { return std::make_unique<MemoryStore>(); }

bool EnsureFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  // Success is judged by the error code, because create_directories returns false when it had
  // nothing to create.
  if (!ec) return true;
  Log::ErrorF("Store: cannot create the folder {} for {} ({}); {}", folder.string(), file.string(), ec.message(),
              kInMemoryOnly);
  return false;
}

std::unique_ptr<KeyValueStore> ReplaceDamaged(const std::string& path, const std::string& reason) {
  std::error_code ec;
  // A folder or a device at this path is left where it is; just a plain file may be moved aside.
  if (!fs::is_regular_file(path, ec)) {
    Log::ErrorF("Store: {} is not a readable store ({}) and not a plain file; {}", path, reason, kInMemoryOnly);
    return InMemory();
  }
  std::string error;
  const std::optional<std::string> movedTo = MoveAside(path, error);
  if (!movedTo) {
    Log::ErrorF("Store: {} is not a readable store ({}) and could not be moved aside ({}); {}", path, reason, error,
                kInMemoryOnly);
    return InMemory();
  }
  Log::ErrorF("Store: {} is not a readable store ({}); moved it to {} and started an empty store", path, reason,
              *movedTo);
  // The path is free by now, so this open creates a new file. It is tried once, and a failure of
  // any kind ends in memory.
  SqliteStore::OpenResult fresh = SqliteStore::Open(path);
  if (fresh.store) return std::move(fresh.store);
  Log::ErrorF("Store: cannot create a new store at {} ({}); {}", path, fresh.reason, kInMemoryOnly);
  return InMemory();
}

}  // namespace

std::string DefaultStorePath(const char* cliOverride) {
  if (cliOverride && *cliOverride) return cliOverride;
  if (const char* env = NonEmptyEnv("TILEFALL_STORE")) return env;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return Join(xdg, "tilefall/tilefall.db");
  if (const char* home = NonEmptyEnv("HOME")) return Join(home, ".local/share/tilefall/tilefall.db");
  // OpenStore takes the empty path as having no location and keeps the values in memory.
  return {};
}

std::unique_ptr<KeyValueStore> OpenStore(const std::string& path) {
  if (path.empty()) {
    Log::ErrorF("Store: no location for the store (neither TILEFALL_STORE, XDG_DATA_HOME nor HOME is set); {}",
                kInMemoryOnly);
    return InMemory();
  }
  // An absolute name is never taken by SQLite for a URI or for one of its special names.
  std::error_code ec;
  // For example, ":memory:" becomes a file of that name in the current folder instead of a
  // database without a file.
  const fs::path file = fs::absolute(path, ec);
  if (ec) {
    Log::ErrorF("Store: cannot resolve the path {} ({}); {}", path, ec.message(), kInMemoryOnly);
    return InMemory();
  }
  if (!EnsureFolder(file)) return InMemory();
  const std::string where = file.string();
  SqliteStore::OpenResult opened = SqliteStore::Open(where);
  switch (opened.status) {
    case SqliteStore::OpenStatus::Ok:
      // The read-only store is still returned, so that values saved earlier can be read.
      if (opened.store->IsReadOnly()) {
        Log::ErrorF("Store: {} can only be read; changes made in this run are kept in memory only", where);
      }
      return std::move(opened.store);
    // This is the one status that lets the file be moved. A file in a newer format, or one that
    // could not be opened, may still hold good data and stays in place.
    case SqliteStore::OpenStatus::NotAStore: return ReplaceDamaged(where, opened.reason);
    case SqliteStore::OpenStatus::NewerFormat:
      Log::ErrorF("Store: {} was written by a newer version of the game ({}); it is left untouched and {}", where,
                  opened.reason, kInMemoryOnly);
      return InMemory();
    case SqliteStore::OpenStatus::CannotOpen: break;
  }
  Log::ErrorF("Store: cannot open {} ({}); {}", where, opened.reason, kInMemoryOnly);
  return InMemory();
}

}  // namespace tf
