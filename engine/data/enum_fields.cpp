// Enumerations as content fields: member names registered once per type, read by name or number.
#include <string>

#include "engine/data/type_registry.h"

namespace tf {

namespace {
// Built on first use, so a type can be registered while other files' statics are still being
// initialised.
std::unordered_map<std::type_index, std::vector<std::string>>& EnumTable() {
  static std::unordered_map<std::type_index, std::vector<std::string>> table;
  return table;
}
}  // namespace

// A name's position in the list is its numeric value, so reordering the list changes what numbers
// in content mean. Registering a type again replaces its names.
void EnumRegistry::Register(std::type_index type, std::vector<std::string> names) {
  EnumTable()[type] = std::move(names);
}

// The pointer leads into the table itself, so registering the same type again changes the list
// behind it.
const std::vector<std::string>* EnumRegistry::Names(std::type_index type) {
  auto it = EnumTable().find(type);
  return it == EnumTable().end() ? nullptr : &it->second;
}

// Leaves out as it was on every failure. With three names the numbers 0 to 2 pass and 3 fails; a
// type without names takes numbers unchecked but no text.
void ReadEnumValue(std::type_index type, int64_t& out, const Json& j, FieldContext& ctx) {
  const auto* names = EnumRegistry::Names(type);
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (names && (v < 0 || v >= static_cast<int64_t>(names->size()))) {
      return ctx.Fail("enumeration value " + std::to_string(v) + " is out of range");
    }
    out = v;
    return;
  }
  if (!j.is_string()) return ctx.Fail("expected an enumeration member name or number");
  if (!names) return ctx.Fail("enumeration has no registered names");
  const std::string s = j.get<std::string>();
  for (size_t i = 0; i < names->size(); ++i) {
    if ((*names)[i] == s) {
      out = static_cast<int64_t>(i);
      return;
    }
  }
  std::string all;
  for (const auto& n : *names) all += (all.empty() ? "" : ", ") + n;
  ctx.Fail("'" + s + "' is not one of " + all);
}

// Names are tried before digits, so a member whose name is itself a number wins over that
// position. Unlike ReadEnumValue it only returns false, and the caller reports.
bool EnumKeyFromText(std::type_index type, const std::string& text, int64_t& out) {
  const auto* names = EnumRegistry::Names(type);
  if (!names) return ParseWholeNumber(text, out);
  for (size_t i = 0; i < names->size(); ++i) {
    if ((*names)[i] == text) {
      out = static_cast<int64_t>(i);
      return true;
    }
  }
  int64_t n = 0;
  if (!ParseWholeNumber(text, n) || n < 0 || n >= static_cast<int64_t>(names->size())) return false;
  out = n;
  return true;
}

// With two names, 1 is written as the second name, while 5 has no name and stays a number.
Json WriteEnumValue(std::type_index type, int64_t value) {
  const auto* names = EnumRegistry::Names(type);
  if (names && value >= 0 && value < static_cast<int64_t>(names->size())) return (*names)[value];
  return value;
}

}  // namespace tf
