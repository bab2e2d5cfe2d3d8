/*
 * Passes each log line to a process-wide list of sinks, in the order they were added. The list
 * starts with a console sink and can be replaced while the program runs. Formatted calls borrow a
 * buffer kept per thread, write their text into it, hand that to the sinks and then give the
 * buffer back.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace tf {

namespace {
struct LogState {
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleSink>()};
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void ConsoleSink::Write(LogLevel level, std::string_view line) {
  std::FILE* out = level == LogLevel::Error ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
  if (_file) std::fclose(_file);
}

void FileSink::Write(LogLevel level, std::string_view line) {
  // When the file could not be opened, lines are dropped quietly; Ok tells the caller beforehand.
  if (!_file) return;
  if (level == LogLevel::Error) std::fputs("error: ", _file);
  std::fwrite(line.data(), 1, line.size(), _file);
  std::fputc('\n', _file);
  std::fflush(_file);
}

void CaptureSink::Write(LogLevel level, std::string_view line) { _lines.push_back({level, std::string(line)}); }

std::vector<std::string> CaptureSink::Texts() const {
  std::vector<std::string> out;
  out.reserve(_lines.size());
  for (const auto& l : _lines) out.push_back(l.text);
  return out;
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Compares whole lines: "load" does not count a line reading "load failed".
size_t CaptureSink::Count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.text == text; }));
}

namespace {
thread_local fmt::memory_buffer tLineBuffer;
thread_local bool tLineBufferTaken = false;
}  // namespace

// Null means this thread is already inside a formatted call, for instance when a sink logs in
// turn. The caller then formats into its own string, as clearing the buffer would destroy the line
// still being written.
fmt::memory_buffer* Log::TakeLineBuffer() {
  if (tLineBufferTaken) return nullptr;
  tLineBufferTaken = true;
  return &tLineBuffer;
}

void Log::ReturnLineBuffer() { tLineBufferTaken = false; }

void Log::Write(LogLevel level, std::string_view line) {
  for (const auto& sink : State().sinks) sink->Write(level, line);
}

void Log::Diagnostic(std::string_view line) {
  for (const auto& sink : State().sinks) {
    if (sink->TakesDiagnostics()) sink->Write(LogLevel::Info, line);
  }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { State().sinks.clear(); }

void Log::ResetToConsole() {
  ClearSinks();
  AddSink(std::make_shared<ConsoleSink>());
}

ScopedLogCapture::ScopedLogCapture(bool alsoConsole) : _sink(std::make_shared<CaptureSink>()) {
  Log::ClearSinks();
  if (alsoConsole) Log::AddSink(std::make_shared<ConsoleSink>());
  Log::AddSink(_sink);
}

// Leaves the console as the only sink; those installed before the capture are not put back.
ScopedLogCapture::~ScopedLogCapture() { Log::ResetToConsole(); }

}  // namespace tf
