/*
 * Keeps a key-value store as one JSON document in a named text slot. Opening parses and checks the
 * text, then decodes its entries into memory; lookups are answered from that memory, and a change
 * rebuilds and writes the full document. Entries that cannot be decoded are held beside the values
 * and written back as they were. When a text has a newer layout, or is damaged and cannot be
 * copied aside, opening hands out a memory store instead, so the stored text is not overwritten.
 */
#include "engine/store/document_store.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/store_limits.h"
#include "engine/store/memory_store.h"

namespace tf {

namespace {

using nlohmann::json;

constexpr int kLayoutVersion = 1;

// JSON has no NaN or infinities: those are written as the strings "nan", "inf" and "-inf".
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // A float widens to double without loss, so the cast back in FloatFromJson restores it: 0.1f is
  // written as 0.10000000149011612 and reads as 0.1f again.
  return double(f);
}

std::optional<float> FloatFromJson(const json& j) {
  if (j.is_number()) return float(j.get<double>());
  if (!j.is_string()) return std::nullopt;
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

json ValueToJson(const StoreValue& value) {
  json entry{{"type", StoreTypeName(TypeOf(value))}};
  json& v = entry["value"];
  std::visit(
      [&v](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, float>) {
          v = FloatToJson(x);
        } else if constexpr (std::is_same_v<T, Vec3>) {
          v = json::array({FloatToJson(x.x), FloatToJson(x.y), FloatToJson(x.z)});
        } else if constexpr (std::is_same_v<T, IntBoolMap>) {
          v = json::object();
          // JSON object names are strings, so key 5 becomes "5"; MapFromJson accepts just this
          // spelling.
          for (const auto& [k, b] : x) v[std::to_string(k)] = b;
        } else {
          v = x;
        }
      },
      value);
  return entry;
}

std::optional<int32_t> Int32FromJson(const json& j) {
  // A number written as 3.0 is a float to the parser and is refused. Reading through 64 bits lets
  // the range check catch 3000000000 instead of wrapping it.
  if (!j.is_number_integer()) return std::nullopt;
  const auto n = j.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(n);
}

// One bad name or value rejects the whole map, so a map is not loaded in part.
std::optional<IntBoolMap> MapFromJson(const json& j) {
  if (!j.is_object()) return std::nullopt;
  IntBoolMap map;
  for (const auto& [name, b] : j.items()) {
    if (!b.is_boolean()) return std::nullopt;
    size_t used = 0;
    long long n = 0;
    try {
      n = std::stoll(name, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // Turning the number back into text refuses other spellings such as "+5" or "007", which would
    // otherwise land on the same keys as "5" and "7".
    if (used != name.size() || std::to_string(n) != name || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    map[int32_t(n)] = b.get<bool>();
  }
  return map;
}

// The type name decides how the value is read, because the JSON alone is ambiguous: the text "nan"
// may be a string or a float.
std::optional<StoreValue> ValueFromJson(const json& entry) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
    return std::nullopt;
  }
  const std::string& type = entry["type"].get_ref<const std::string&>();
  const json& v = entry["value"];
  if (type == "bool" && v.is_boolean()) return StoreValue{v.get<bool>()};
  if (type == "int32") {
    if (auto n = Int32FromJson(v)) return StoreValue{*n};
    return std::nullopt;
  }
  if (type == "float") {
    if (auto f = FloatFromJson(v)) return StoreValue{*f};
    return std::nullopt;
  }
  if (type == "string" && v.is_string()) return StoreValue{v.get<std::string>()};
  if (type == "vec3" && v.is_array() && v.size() == 3) {
    auto x = FloatFromJson(v[0]), y = FloatFromJson(v[1]), z = FloatFromJson(v[2]);
    if (x && y && z) return StoreValue{Vec3{*x, *y, *z}};
    return std::nullopt;
  }
  if (type == "int_bool_map") {
    if (auto m = MapFromJson(v)) return StoreValue{std::move(*m)};
  }
  return std::nullopt;
}

// The values in memory, written back whole after each change.
class DocumentStore final : public KeyValueStore {
 public:
  DocumentStore(std::shared_ptr<TextSlots> slots, std::string name, json unreadable)
      : _slots(std::move(slots)), _name(std::move(name)), _unreadable(std::move(unreadable)) {}

  void Load(const json& values) {
    for (const auto& [key, entry] : values.items()) {
      if (auto value = ValueFromJson(entry)) {
        // Goes straight to the map, not through Put, so that loading does not write the text back.
        _values.Put(key, std::move(*value));
      } else {
        Log::ErrorF("Store: {} holds a value under key \"{}\" that is not a known type or does not fit its type; "
                    "it reads as absent",
                    Location(), key);
        _unreadable[key] = entry;
      }
    }
  }

  std::string Location() const override { return _slots->Describe() + " \"" + _name + "\""; }
  bool IsPersistent() const override { return true; }

 protected:
  const StoreValue* Find(std::string_view key) const override { return _values.Find(key); }
  void Put(std::string_view key, StoreValue value) override {
    // The new value replaces an undecoded entry for good, so a key is held in one of the two
    // places, not both.
    _unreadable.erase(std::string(key));
    _values.Put(key, std::move(value));
    Save(key);
  }
  void Erase(std::string_view key) override {
    _unreadable.erase(std::string(key));
    _values.Erase(key);
    Save(key);
  }
  void EraseAll() override {
    // An empty object, not null: Save writes this out as "values", and Damage refuses a document
    // where that is not an object.
    _unreadable = json::object();
    _values.Clear();
    Save("(all keys)");
  }

 private:
  // A failed write keeps the values in memory; the next write that succeeds carries them all.
  void Save(std::string_view key) {
    json values = _unreadable;
    for (const auto& [k, v] : _values.Entries()) values[k] = ValueToJson(v);
    const json document{{"version", kLayoutVersion}, {"values", std::move(values)}};
    std::string error;
    // Invalid UTF-8 in a string is replaced by U+FFFD, where the default handler would throw.
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!_slots->Write(_name, text, error)) {
      Log::ErrorF("Store: cannot write {} (key \"{}\"): {}; the value is kept for this run", Location(), key, error);
    }
  }

  std::shared_ptr<TextSlots> _slots;
  std::string _name;
  json _unreadable;
  ValueMap _values;
};

// Why a text is not a store, or empty when it is one.
std::string Damage(const json& document) {
  // The order matters: the first two tests make the lookups below them valid, and
  // OpenDocumentStore reads the version only after all have passed.
  if (document.is_discarded()) return "not JSON";
  if (!document.is_object()) return "not a JSON object";
  if (!document.contains("version") || !document["version"].is_number_integer()) return "no layout version";
  if (!document.contains("values") || !document["values"].is_object()) return "no \"values\" object";
  return {};
}

// Returns null when the text could not be kept elsewhere, which tells the caller not to overwrite
// it.
std::unique_ptr<KeyValueStore> MoveAside(TextSlots& slots, const std::string& name, const std::string& text,
                                         const std::string& why) {
  const std::string where = slots.Describe() + " \"" + name + "\"";
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    const std::string aside = name + ".corrupt-" + std::to_string(n);
    // Taken names are skipped, so earlier copies survive: with copies 1 and 2 present, this one
    // becomes ".corrupt-3".
    if (slots.Read(aside)) continue;
    std::string error;
    if (!slots.Write(aside, text, error)) {
      Log::ErrorF("Store: {} is not a readable store ({}) and cannot be copied aside ({}); {}", where, why, error,
                  kInMemoryOnly);
      return nullptr;
    }
    Log::ErrorF("Store: {} is not a readable store ({}); kept as \"{}\", starting a new store", where, why, aside);
    return std::make_unique<MemoryStore>();  // a marker: the caller starts the fresh store
  }
  Log::ErrorF("Store: {} is not a readable store ({}) and there is no free name {}.corrupt-<n>; {}", where, why, name,
              kInMemoryOnly);
  return nullptr;
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenDocumentStore(std::shared_ptr<TextSlots> slots, const std::string& name) {
  const std::optional<std::string> text = slots->Read(name);
  auto fresh = [&] { return std::make_unique<DocumentStore>(slots, name, json::object()); };
  // For a missing text nothing is written until the first change.
  if (!text) return fresh();
  const json document = json::parse(*text, nullptr, false);
  if (const std::string why = Damage(document); !why.empty()) {
    if (!MoveAside(*slots, name, *text, why)) return std::make_unique<MemoryStore>();
    auto store = fresh();
    store->DeleteAll();  // the damaged text is replaced at once, so the next start reads a store
    return store;
  }
  // Comes after Damage, which makes sure that the version is an integer. A document store here
  // would overwrite the newer text at its first save.
  if (const int version = document["version"].get<int>(); version > kLayoutVersion) {
    Log::ErrorF("Store: {} \"{}\" was written by a newer version of the game (layout {}, this one reads {}); {}",
                slots->Describe(), name, version, kLayoutVersion, kInMemoryOnly);
    return std::make_unique<MemoryStore>();
  }
  auto store = fresh();
  store->Load(document["values"]);
  return store;
}

}  // namespace tf
