#pragma once
// How each value type sits in the value column of the store's table (docs/store.md).
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/key_value_store.h"

namespace tf {

// The text of a column, NUL bytes included; empty for NULL.
std::string_view ColumnText(sqlite3_stmt* statement, int column);

std::optional<StoreType> StoreTypeFromName(std::string_view name);

// Binds `value` to parameter `index` of `statement`; returns the SQLite result code.
int BindStoreValue(sqlite3_stmt* statement, int index, const StoreValue& value);

// Reads column `column` of the current row as a value of `type`. On a value that does not fit
// the type, returns nothing and says why in `problem`.
std::optional<StoreValue> ReadStoreValue(sqlite3_stmt* statement, int column, StoreType type, std::string& problem);

}  // namespace tf
