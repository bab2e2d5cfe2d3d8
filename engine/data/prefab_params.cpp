/*
 * Checks the param values an instance gives against the examples a prefab declares, then writes
 * them into the strings of a JSON document. Binding comes first: its result holds the declared
 * names and nothing else, and serves as the lookup table for the substitution. Neither step stops
 * at the first problem: both append to the caller's list, and the example or the string as written
 * stays in place.
 */
#include "engine/data/prefab_params.h"

#include <fmt/format.h>

namespace tf {

namespace {
// The kind of value a param takes, named as messages say it.
std::string KindOf(const Json& v) {
  if (v.is_boolean()) return "true or false";
  if (v.is_number_integer()) return "an integer";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

bool SameKind(const Json& example, const Json& v) {
  // An integer example takes integers only: 1 accepts 2 but not 2.5, while 1.5 accepts both. The
  // integer test covers signed and unsigned values, which type() would tell apart.
  if (example.is_number_integer()) return v.is_number_integer();
  if (example.is_number()) return v.is_number();
  return example.type() == v.type();
}

std::string DeclaredNames(const Json& declared) {
  std::string all;
  for (auto it = declared.begin(); it != declared.end(); ++it) all += (all.empty() ? "" : ", ") + it.key();
  return all.empty() ? "none" : all;
}

bool NameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool NamePart(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

// "$name" as the whole string: the name, else "".
std::string WholeParam(const std::string& s) {
  // "$points" gives "points", but "${points}" gives "" and so is replaced as text: with the value
  // 2, the first becomes the number and the second the string "2".
  if (s.size() < 2 || s[0] != '$' || !NameStart(s[1])) return "";
  for (size_t i = 2; i < s.size(); ++i) {
    if (!NamePart(s[i])) return "";
  }
  return s.substr(1);
}

class Substitution {
 public:
  Substitution(const Json& values, std::vector<ParamProblem>& problems) : _values(values), _problems(problems) {}

  void Walk(Json& v, const std::string& path) {
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) Walk(it.value(), path.empty() ? it.key() : path + "." + it.key());
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) Walk(v[i], fmt::format("{}[{}]", path, i));
    } else if (v.is_string() && v.get<std::string>().find('$') != std::string::npos) {
      // A value put in is not walked again, so a dollar sign inside a given value stays as it is.
      Replace(v, path);
    }
  }

 private:
  const Json* Find(const std::string& name, const std::string& path) {
    if (_values.contains(name)) return &_values[name];
    _problems.push_back({path, "no param '" + name + "' (the prefab declares " + DeclaredNames(_values) + ")"});
    return nullptr;
  }

  void Replace(Json& v, const std::string& path) {
    const std::string text = v.get<std::string>();
    if (const std::string whole = WholeParam(text); !whole.empty()) {
      if (const Json* value = Find(whole, path)) v = *value;
      return;
    }
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '$' || i + 1 == text.size()) {
        out += text[i];
        continue;
      }
      // Skipping the second sign keeps "$$points" from being read as a param; it becomes the text
      // "$points".
      if (text[i + 1] == '$') {
        out += '$';
        ++i;
        continue;
      }
      const bool braced = text[i + 1] == '{';
      const size_t start = i + (braced ? 2 : 1);
      size_t end = start;
      while (end < text.size() && NamePart(text[end])) ++end;
      // Without a valid name or a closing brace, as in "$5" or "${points", only the sign is copied
      // here and later turns copy the rest.
      if (end == start || !NameStart(text[start]) || (braced && (end == text.size() || text[end] != '}'))) {
        out += text[i];  // a lone dollar sign
        continue;
      }
      const Json* value = Find(text.substr(start, end - start), path);
      // Leaves before the assignment at the end, so a string with a problem keeps its original
      // text, not a half-built one.
      if (!value) return;
      if (!AppendText(out, *value, text.substr(start, end - start), path)) return;
      // Stops on the last character consumed, since the loop adds one: the brace at 8 in
      // "${points}", the "s" at 6 in "$points!".
      i = braced ? end : end - 1;
    }
    v = out;
  }

  bool AppendText(std::string& out, const Json& value, const std::string& name, const std::string& path) {
    if (value.is_string()) {
      out += value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      out += value.dump();
    } else {
      _problems.push_back({path, "param '" + name + "' is " + KindOf(value) + " and cannot go into text"});
      return false;
    }
    return true;
  }

  const Json& _values;
  std::vector<ParamProblem>& _problems;
};
}  // namespace

Json BindPrefabParams(const Json& declared, const Json& given, std::vector<ParamProblem>& problems) {
  Json values = Json::object();
  for (auto it = declared.begin(); it != declared.end(); ++it) {
    const std::string field = "params." + it.key();
    // The example goes in first and is overwritten only by a value of its kind, so each declared
    // name ends up with a value.
    values[it.key()] = it.value();
    if (!given.contains(it.key())) {
      problems.push_back({field, "missing param '" + it.key() + "' (the prefab declares " + DeclaredNames(declared) + ")"});
    } else if (!SameKind(it.value(), given[it.key()])) {
      problems.push_back({field, "expected " + KindOf(it.value()) + ", like the prefab's example " + it.value().dump()});
    } else {
      values[it.key()] = given[it.key()];
    }
  }
  for (auto it = given.begin(); it != given.end(); ++it) {
    if (!declared.contains(it.key())) {
      problems.push_back({"params." + it.key(), "unknown param '" + it.key() + "' (the prefab declares " +
                                                    DeclaredNames(declared) + ")"});
    }
  }
  return values;
}

void SubstitutePrefabParams(Json& doc, const Json& values, std::vector<ParamProblem>& problems) {
  Substitution(values, problems).Walk(doc, "");
}

}  // namespace tf
