/*
 * Runs text scripts against a world, one command per line. ScriptRunner::Run parses the whole
 * text, checks each command name against the handler table, then calls the handlers in line order
 * with one shared ScriptContext. Handlers report trouble through the context's Fail, which Run
 * turns into a "file:line: message" error. Commands must therefore be registered before Run is
 * called.
 */
#include "engine/data/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/data/scene_ids.h"

namespace tf {

namespace {

std::map<std::string, ScriptHandler, std::less<>>& Table() {
  static std::map<std::string, ScriptHandler, std::less<>> table;
  return table;
}
}  // namespace

void ScriptCommands::Register(std::string name, ScriptHandler handler) { Table()[std::move(name)] = std::move(handler); }

// The pointer survives later registrations, since map nodes do not move; registering the same name
// again replaces the handler behind it.
const ScriptHandler* ScriptCommands::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() {
  std::vector<std::string> out;
  for (const auto& [name, handler] : Table()) out.push_back(name);
  return out;
}

// The whole word must be a number in range: "12x" stops short of the end, and overflow sets ec. A
// leading '+' or blank is refused too.
std::optional<int64_t> ScriptInt(std::string_view word) {
  int64_t v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || p != end || word.empty()) return std::nullopt;
  return v;
}

std::optional<double> ScriptNumber(std::string_view word) {
  // strtod reads locale-free enough for "1.5" / "-2" / "1e3"; reject anything left over.
  if (word.empty() || word.size() > 64) return std::nullopt;
  const std::string s(word);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Turns away "1.5x" for its leftover, and "inf", "nan" and "1e999" for not being finite.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ScriptBool(std::string_view word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// Quitting is checked before each step, so no frame runs after a request; a count of zero or less
// runs none.
void ScriptContext::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !_world.QuitRequested(); ++i) _world.Step(_step);
}

void ScriptContext::RunSeconds(double seconds) {
  // Rounds up to whole frames: with a step of 0.25, 1.1 seconds is 4.4 and gives 5. The small
  // subtraction keeps division noise from adding a frame, so 4.0000001 stays 4.
  const auto frames = static_cast<int64_t>(std::ceil(seconds / static_cast<double>(_step) - 1e-6));
  RunFrames(frames);
}

// The first failure wins; later messages are dropped.
void ScriptContext::Fail(std::string message) {
  if (_failed) return;
  _failed = true;
  _error = std::move(message);
}

void ScriptContext::Print(std::string_view text) const {
  if (_output) return _output(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // the console log flushes each line; keep the two in order
}

Object* ScriptContext::FindObject(std::string_view ref) const {
  if (const SceneIds* ids = _world.FindModule<SceneIds>()) {
    if (Object* o = ids->Find(ref)) return o;
  }
  // A '#' reference is only an id, so it never falls through to the world's own lookup.
  if (!ref.empty() && ref.front() == '#') return nullptr;
  return _world.Find(ref);
}

bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
  int lineNo = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    ++lineNo;
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ScriptLine parsed;
    parsed.line = lineNo;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
        continue;
      }
      // Only before the first word, so an argument such as "#door" is kept.
      if (words.empty() && line[i] == '#') break;  // a comment line
      std::string word;
      // Quotes keep blanks and allow an empty word; there are no escapes. A quote inside a bare
      // word is an ordinary character.
      if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
          error = fmt::format("{}:{}: a quoted word is not closed", file, lineNo);
          return false;
        }
        word = std::string(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        const size_t endWord = line.find_first_of(" \t", i);
        word = std::string(line.substr(i, endWord == std::string_view::npos ? std::string_view::npos : endWord - i));
        i = endWord == std::string_view::npos ? line.size() : endWord;
      }
      words.push_back(std::move(word));
    }
    if (words.empty()) continue;
    parsed.command = words.front();
    parsed.args.assign(words.begin() + 1, words.end());
    out.push_back(std::move(parsed));
  }
  return true;
}

bool ScriptRunner::Run(std::string_view text, const std::string& file, std::string& error) {
  std::vector<ScriptLine> lines;
  if (!ParseScript(text, file, lines, error)) return false;
  // Names are checked up front, so a typo on the last line stops the script before anything has
  // run.
  for (const auto& l : lines) {
    if (!ScriptCommands::Find(l.command)) {
      error = fmt::format("{}:{}: unknown command '{}'", file, l.line, l.command);
      return false;
    }
  }
  ScriptContext ctx(_world, _step, file, _output);
  for (const auto& l : lines) {
    // A quit request ends the script early but still counts as success.
    if (_world.QuitRequested()) break;
    ctx.SetLine(l.line);
    (*ScriptCommands::Find(l.command))(ctx, l.args);
    if (ctx.Failed()) {
      error = fmt::format("{}:{}: {}", file, l.line, ctx.Error());
      return false;
    }
  }
  return true;
}

}  // namespace tf
