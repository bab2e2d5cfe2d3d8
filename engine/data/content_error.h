#pragma once
// Problems found in content files. Each names the file (and line, when the JSON parser gives
// one), the object and the field, so that one line says where to look and what is wrong.
#include <string>
#include <vector>

namespace tf {

struct ContentError {
  std::string file;
  int line = 0;          // 0 when unknown
  std::string object;    // "-" when the problem is not about one object
  std::string field;     // "-" when the problem is not about one field
  std::string message;

  // "file[:line]: object: field: what is wrong"
  std::string ToString() const;
};

// Content problems met while the game runs (a scene that does not load, a broken controller),
// counted for the whole process, so that a headless run can end with a failing status. Logging
// content errors counts each of them; code that reports a problem of its own calls Note.
class ContentProblems {
 public:
  static void Note(size_t count = 1);
  static size_t Count();
};

class ContentErrors {
 public:
  void Add(ContentError error) { _errors.push_back(std::move(error)); }
  void Add(std::string file, std::string object, std::string field, std::string message, int line = 0);
  void Append(const ContentErrors& other);
  bool Empty() const { return _errors.empty(); }
  size_t Size() const { return _errors.size(); }
  const std::vector<ContentError>& All() const { return _errors; }
  // One line per problem.
  std::vector<std::string> Lines() const;
  // Writes every problem to the engine log at the error level (and counts them).
  void Log() const;
  void Clear() { _errors.clear(); }

 private:
  std::vector<ContentError> _errors;
};

}  // namespace tf
