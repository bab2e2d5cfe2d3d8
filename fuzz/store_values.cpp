// The store's value decoding: any bytes in the value column, stored as text, blob, integer or
// real, read back as every value type; a value either decodes or is refused, never more.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/store/sqlite_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    return d;
  }();
  if (size == 0) return 0;
  // The first byte picks how the rest is stored.
  const char* sql[] = {"SELECT CAST(?1 AS TEXT)", "SELECT CAST(?1 AS BLOB)", "SELECT CAST(CAST(?1 AS TEXT) AS INTEGER)",
                       "SELECT CAST(CAST(?1 AS TEXT) AS REAL)", "SELECT NULL"};
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql[data[0] % 5], -1, &statement, nullptr) != SQLITE_OK) return 0;
  sqlite3_bind_blob(statement, 1, data + 1, static_cast<int>(size - 1), SQLITE_TRANSIENT);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    for (const char* name : {"bool", "int32", "float", "string", "vec3", "int_bool_map", "colour"}) {
      const auto type = tf::StoreTypeFromName(name);
      if (!type) continue;
      std::string problem;
      const auto value = tf::ReadStoreValue(statement, 0, *type, problem);
      if (!value && problem.empty()) __builtin_trap();  // a refusal always says why
    }
  }
  sqlite3_finalize(statement);
  return 0;
}
