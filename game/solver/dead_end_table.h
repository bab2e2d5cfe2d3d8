#pragma once
// A level's dead ends, found by the solver and stored beside the level in content/deadends/:
// the fingerprints of every state from which the goal can no longer be reached. A state the
// table does not list is never called a dead end, so the notice is never false.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tf {

class ContentErrors;

class DeadEndTable {
 public:
  // "deadends/Level8.json" for the scene "Level8".
  static std::string PathFor(const std::string& level);
  // The file's text: the level, how many states the solver explored, and the sorted hashes.
  static std::string Write(const std::string& level, size_t states, const std::vector<std::string>& hashes);
  // Reads a level's table from the content folder; nullopt when the level has none (no notice)
  // or it is broken (the problem then goes to errors, naming the file and field).
  static std::optional<DeadEndTable> Load(const std::string& level, ContentErrors& errors);
  static std::optional<DeadEndTable> Parse(const std::string& text, const std::string& file, ContentErrors& errors);

  bool IsDeadEnd(const std::string& hash) const { return _hashes.count(hash) > 0; }
  size_t Count() const { return _hashes.size(); }
  size_t States() const { return _states; }

 private:
  std::set<std::string, std::less<>> _hashes;
  size_t _states = 0;
};

}  // namespace tf
