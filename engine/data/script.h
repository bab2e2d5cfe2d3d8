#pragma once
// Scripts for headless runs: one command per line, words separated by spaces ("quoted words"
// keep theirs), lines starting with '#' are comments.
//
//   frames 10
//   key T down
//   wait 1.5
//   call #gm GameManager.ResetCurrentLevel
//   raise UndoEvent
//   load 1
//   state
//
// The command table is open: engine and game code add commands (swipes, taps...) with
//   ScriptCommands::Register("poke", [](ScriptContext& ctx, const ScriptArgs& args) { ... });
// A handler reports a bad line with ctx.Fail("what is wrong"); the runner then stops and names
// the script file and line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class World;
class Object;

using ScriptArgs = std::vector<std::string>;
// Where a script's own output goes (the state command's documents); standard output by default.
using ScriptOutput = std::function<void(std::string_view text)>;

class ScriptContext {
 public:
  ScriptContext(World& world, float step, std::string file, ScriptOutput output = {})
      : _world(world), _step(step), _file(std::move(file)), _output(std::move(output)) {}

  World& GetWorld() const { return _world; }
  // The fixed step of one frame, in seconds.
  float Step() const { return _step; }
  // Runs frames; stops early once the game asks to quit.
  void RunFrames(int64_t count);
  // Runs frames until at least this much unscaled time has passed.
  void RunSeconds(double seconds);
  void Fail(std::string message);
  // Writes text to the run's output, in order with the log.
  void Print(std::string_view text) const;
  bool Failed() const { return _failed; }
  const std::string& Error() const { return _error; }
  const std::string& File() const { return _file; }
  int Line() const { return _line; }
  void SetLine(int line) { _line = line; }

  // An object named in a script: "#id", "#id/Child/Path", "id", or an object's name.
  Object* FindObject(std::string_view ref) const;

 private:
  World& _world;
  float _step;
  std::string _file;
  ScriptOutput _output;
  int _line = 0;
  bool _failed = false;
  std::string _error;
};

using ScriptHandler = std::function<void(ScriptContext& ctx, const ScriptArgs& args)>;

class ScriptCommands {
 public:
  // A later registration under the same name replaces the earlier one.
  static void Register(std::string name, ScriptHandler handler);
  static const ScriptHandler* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// Word parsers for handlers; nullopt when the word is not that kind of value.
std::optional<int64_t> ScriptInt(std::string_view word);
std::optional<double> ScriptNumber(std::string_view word);
std::optional<bool> ScriptBool(std::string_view word);

struct ScriptLine {
  int line = 0;
  std::string command;
  ScriptArgs args;
};

// Splits a script into commands; false with "file:line: what" in error.
bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out, std::string& error);

// Plays scripts against a world with a fixed step.
class ScriptRunner {
 public:
  explicit ScriptRunner(World& world, float step = 1.f / 60.f) : _world(world), _step(step) {}
  // Every command is checked to exist before anything runs; false with "file:line: what".
  bool Run(std::string_view text, const std::string& file, std::string& error);
  // Replaces standard output as the place for what the script prints (tests read it back).
  void SetOutput(ScriptOutput output) { _output = std::move(output); }

 private:
  World& _world;
  float _step;
  ScriptOutput _output;
};

}  // namespace tf
