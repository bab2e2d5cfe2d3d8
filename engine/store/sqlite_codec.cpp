/*
 * Converts store values to and from SQLite columns. Booleans and integers are stored as integers,
 * floats as reals, strings as text, a Vec3 as a blob and a map as JSON text. Writing picks the
 * form from the alternative the variant holds; reading is told the type by its caller and checks
 * the column's storage class first, because SQLite would otherwise convert a mismatch silently.
 * Both directions must change together, or values already on disk stop reading back.
 */
#include "engine/store/sqlite_codec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tf {

namespace {

// StoreTypeFromName searches only this list, so a type left out of it would not be recognised by
// its name.
constexpr std::array<StoreType, 6> kAllTypes{StoreType::Bool,   StoreType::Int,  StoreType::Float,
                                             StoreType::String, StoreType::Vec3, StoreType::IntBoolMap};
constexpr int kVec3Bytes = 12;

// Floats go to disk as their IEEE-754 bits, least significant byte first, whatever the host.
void PutFloat(float f, unsigned char* out) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  // Shifting the integer, rather than copying its memory, fixes the byte order: 1.0f has the bits
  // 0x3F800000 and is written as 00 00 80 3F.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float TakeFloat(const unsigned char* in) {
  uint32_t bits = 0;
  // The cast comes before the shift because a byte would promote to a signed int, which a top byte
  // of 0x80 or more would overflow.
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  float f = 0.f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string EncodeMap(const IntBoolMap& map) {
  nlohmann::json object = nlohmann::json::object();
  // JSON keys must be strings, so {3: true, -1: false} is written as {"-1":false,"3":true}.
  for (const auto& [key, open] : map) object[std::to_string(key)] = open;
  return object.dump();
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
  // refused, as are "", "+5" and 2147483648, which overflows.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<IntBoolMap> DecodeMap(std::string_view text, std::string& problem) {
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Text that fails to parse gives a discarded value, which is not an object either, so this one
  // check covers both broken JSON and JSON of another kind.
  if (!object.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  IntBoolMap map;
  for (const auto& [key, open] : object.items()) {
    const std::optional<int32_t> index = ParseInt32(key);
    // A single bad entry rejects the whole map rather than returning part of it.
    if (!index || !open.is_boolean()) {
      problem = "entry \"" + key + "\" is not a 32-bit integer mapped to true or false";
      return std::nullopt;
    }
    map[*index] = open.get<bool>();
  }
  return map;
}

// Has an overload for the exact type of each value it binds, so that a bool, an int32_t and a
// float do not convert into one another. The calls return SQLite's result code unchanged.
struct Binder {
  sqlite3_stmt* statement;
  int index;
  int operator()(bool v) const { return sqlite3_bind_int(statement, index, v ? 1 : 0); }
  int operator()(int32_t v) const { return sqlite3_bind_int(statement, index, v); }
  // SQLite turns a NaN into NULL; the reader turns it back.
  int operator()(float v) const { return sqlite3_bind_double(statement, index, static_cast<double>(v)); }
  int operator()(const std::string& v) const {
    // The explicit size keeps NUL bytes inside the string, and SQLITE_TRANSIENT makes SQLite take
    // its own copy, so the value may go away before the statement runs.
    return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  int operator()(const Vec3& v) const {
    unsigned char bytes[kVec3Bytes];
    for (int i = 0; i < 3; ++i) PutFloat(v[i], bytes + 4 * i);
    // The bytes live on this function's stack, so SQLite has to copy them before it returns.
    return sqlite3_bind_blob(statement, index, bytes, kVec3Bytes, SQLITE_TRANSIENT);
  }
  int operator()(const IntBoolMap& v) const {
    const std::string text = EncodeMap(v);
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
};

std::optional<StoreValue> ReadInteger(sqlite3_stmt* statement, int column, StoreType type, std::string& problem) {
  // Without this check sqlite3_column_int64 would turn text such as "abc" into 0, and a bad row
  // would pass as a value.
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) {
    problem = "not an integer";
    return std::nullopt;
  }
  const sqlite3_int64 v = sqlite3_column_int64(statement, column);
  if (type == StoreType::Bool) {
    if (v != 0 && v != 1) {
      problem = "not 0 or 1";
      return std::nullopt;
    }
    return StoreValue{v == 1};
  }
  // Compared at 64 bits before the cast; 2147483648 is refused here instead of wrapping to a
  // negative number.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    problem = "out of the 32-bit range";
    return std::nullopt;
  }
  return StoreValue{static_cast<int32_t>(v)};
}

std::optional<StoreValue> ReadFloat(sqlite3_stmt* statement, int column, std::string& problem) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return StoreValue{std::numeric_limits<float>::quiet_NaN()};
    case SQLITE_INTEGER:
    // An integer is accepted as well, so a stored 3 reads as 3.0; a real is narrowed to float
    // precision.
    case SQLITE_FLOAT: return StoreValue{static_cast<float>(sqlite3_column_double(statement, column))};
    default: problem = "not a number"; return std::nullopt;
  }
}

std::optional<StoreValue> ReadVec3(sqlite3_stmt* statement, int column, std::string& problem) {
  // The type is asked first: reading the blob may convert the value and change its type.
  if (sqlite3_column_type(statement, column) != SQLITE_BLOB || sqlite3_column_bytes(statement, column) != kVec3Bytes) {
    problem = "not a 12-byte blob";
    return std::nullopt;
  }
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  // The blob's memory belongs to SQLite and lasts only while the row is current, so the three
  // floats are copied out at offsets 0, 4 and 8.
  return StoreValue{Vec3{TakeFloat(bytes), TakeFloat(bytes + 4), TakeFloat(bytes + 8)}};
}

std::optional<StoreValue> ReadText(sqlite3_stmt* statement, int column, StoreType type, std::string& problem) {
  if (sqlite3_column_type(statement, column) != SQLITE_TEXT) {
    problem = "not text";
    return std::nullopt;
  }
  const std::string_view text = ColumnText(statement, column);
  // The view points into SQLite's memory, so the string must be copied before the statement moves
  // on.
  if (type == StoreType::String) return StoreValue{std::string(text)};
  std::optional<IntBoolMap> map = DecodeMap(text, problem);
  if (!map) return std::nullopt;
  return StoreValue{std::move(*map)};
}

}  // namespace

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The length is asked only after the text, since fetching the text may convert it to UTF-8 and
  // change its byte count. The view is valid until the statement is stepped, reset or finalized,
  // or the column is converted again.
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string_view();
}

std::optional<StoreType> StoreTypeFromName(std::string_view name) {
  for (StoreType type : kAllTypes) {
    if (name == StoreTypeName(type)) return type;
  }
  return std::nullopt;
}

int BindStoreValue(sqlite3_stmt* statement, int index, const StoreValue& value) {
  // Parameters count from 1 in SQLite, while the columns read by ReadStoreValue count from 0.
  return std::visit(Binder{statement, index}, value);
}

std::optional<StoreValue> ReadStoreValue(sqlite3_stmt* statement, int column, StoreType type, std::string& problem) {
  switch (type) {
    case StoreType::Bool:
    case StoreType::Int: return ReadInteger(statement, column, type, problem);
    case StoreType::Float: return ReadFloat(statement, column, problem);
    case StoreType::Vec3: return ReadVec3(statement, column, problem);
    case StoreType::String:
    case StoreType::IntBoolMap: return ReadText(statement, column, type, problem);
  }
  // Reached only by a value outside the enumerators handled above.
  problem = "unknown type";
  return std::nullopt;
}

}  // namespace tf
