#pragma once
// The engine log: two levels, any number of sinks. Quoted game texts go through unchanged.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class LogLevel { Info, Error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
  // Whether diagnostic lines (Log::Diagnostic) reach this sink, as information lines.
  virtual bool TakesDiagnostics() const { return true; }
};

// Writes to stdout (info) and stderr (error). Diagnostic lines stay off the console.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
  bool TakesDiagnostics() const override { return false; }
};

// Appends every line to a file, flushed per line so that a crash loses nothing.
class FileSink final : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool Ok() const { return _file != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* _file = nullptr;
};

// Keeps every line in memory for tests to read back.
class CaptureSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
};

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  // An information line for whoever reads the log afterwards (a file, a test), kept off the
  // console: bare values without words, which on a terminal would only be noise.
  static void Diagnostic(std::string_view line);
  template <class... A>
  static void InfoF(fmt::format_string<A...> f, A&&... a) {
    WriteF(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void ErrorF(fmt::format_string<A...> f, A&&... a) {
    WriteF(LogLevel::Error, f, std::forward<A>(a)...);
  }
  static void Write(LogLevel level, std::string_view line);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Drops every sink, console included (tests that capture want silence).
  static void ClearSinks();
  // The console sink is installed until someone clears the sinks.
  static void ResetToConsole();

 private:
  // Formatted into a buffer kept for the next line, so that a line logged in a frame of play
  // allocates nothing; a line logged while another is being written gets its own string.
  template <class... A>
  static void WriteF(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    fmt::memory_buffer* buffer = TakeLineBuffer();
    if (!buffer) return Write(level, fmt::format(f, std::forward<A>(a)...));
    buffer->clear();
    fmt::format_to(std::back_inserter(*buffer), f, std::forward<A>(a)...);
    Write(level, std::string_view(buffer->data(), buffer->size()));
    ReturnLineBuffer();
  }
  static fmt::memory_buffer* TakeLineBuffer();
  static void ReturnLineBuffer();
};

// Installs a capture sink for the life of the scope (tests).
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(bool alsoConsole = false);
  ~ScopedLogCapture();
  CaptureSink& operator*() { return *_sink; }
  CaptureSink* operator->() { return _sink.get(); }

 private:
  std::shared_ptr<CaptureSink> _sink;
};

}  // namespace tf
