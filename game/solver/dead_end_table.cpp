/*
 * Turns a level's list of dead-end hashes into JSON text and back into a set for lookup. Load
 * reads the level's file and passes its text to Parse, which refuses the whole table on the first
 * bad field or entry. The same Parse is registered as the content checker for the deadends folder,
 * so play and check apply one set of rules.
 */
#include "game/solver/dead_end_table.h"

#include "engine/data/content_check.h"
#include "engine/data/content_error.h"
#include "engine/data/content_source.h"

namespace tf {

std::string DeadEndTable::PathFor(const std::string& level) { return "deadends/" + level + ".json"; }

std::string DeadEndTable::Write(const std::string& level, size_t states, const std::vector<std::string>& hashes) {
  std::string out = "{\n  \"level\": \"" + level + "\",\n  \"states\": " + std::to_string(states) + ",\n  \"deadEnds\": [";
  for (size_t i = 0; i < hashes.size(); ++i) {
    // Four hashes go on a line: entries 0, 4 and 8 open a new one, the others follow after a
    // space.
    out += (i % 4 == 0 ? "\n    " : " ");
    out += "\"" + hashes[i] + "\"";
    if (i + 1 < hashes.size()) out += ",";
  }
  out += hashes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::optional<DeadEndTable> DeadEndTable::Load(const std::string& level, ContentErrors& errors) {
  const std::string path = PathFor(level);
  std::string whyNot;
  const auto bytes = DiskContentSource().Read(path, whyNot);
  // A file that cannot be read counts as a level without a table: whyNot is dropped and nothing
  // goes to errors.
  if (!bytes) return std::nullopt;
  return Parse(*bytes, path, errors);
}

std::optional<DeadEndTable> DeadEndTable::Parse(const std::string& text, const std::string& file, ContentErrors& errors) {
  const auto doc = ParseContentJson(text, file, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object() || !(*doc)["deadEnds"].is_array() || !(*doc)["states"].is_number_unsigned()) {
    errors.Add(file, "-", "deadEnds", "expected an object with \"states\" (a count) and \"deadEnds\" (a list of hashes)");
    return std::nullopt;
  }
  DeadEndTable table;
  table._states = (*doc)["states"].get<size_t>();
  for (const auto& h : (*doc)["deadEnds"]) {
    // Capitals are refused because IsDeadEnd compares text exactly and LevelStateHash writes
    // lowercase digits.
    const bool hash = h.is_string() && h.get<std::string>().size() == 16 &&
                      h.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!hash) {
      errors.Add(file, "-", "deadEnds", "every entry must be a state hash of 16 hex digits");
      return std::nullopt;
    }
    table._hashes.insert(h.get<std::string>());
  }
  return table;
}

}  // namespace tf

namespace tf {

namespace {
// `tilefall check` reads every file of deadends/ as the solver writes it.
const bool kRegistered = [] {
  ContentCheckers::Register("deadends", [](const std::string& path, std::string_view bytes, ContentErrors& errors) {
    DeadEndTable::Parse(std::string(bytes), path, errors);
  });
  return true;
}();
}  // namespace

}  // namespace tf
