/*
 * Appends each event to a file as one line of JSON and moves the file aside when it is full.
 * SendCustomEvent builds the line, has Open supply the file, rotates if needed, then writes and
 * flushes. _file is null whenever nothing is open, and _size follows the length of the open file.
 */
#include "game/services/file_analytics_service.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"

namespace tf {

namespace {
std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
}  // namespace

FileAnalyticsService::FileAnalyticsService(std::string path, uint64_t sizeLimit)
    : _path(std::move(path)), _sizeLimit(sizeLimit) {}

FileAnalyticsService::~FileAnalyticsService() {
  if (_file) std::fclose(_file);
}

bool FileAnalyticsService::Open() {
  if (_file) return true;
  std::error_code ec;
  std::filesystem::path file(_path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  _file = std::fopen(_path.c_str(), "ab");
  if (!_file) {
    if (!_reported) Log::ErrorF("Analytics: cannot write {}: {}", _path, std::strerror(errno));
    _reported = true;
    return false;
  }
  // The file may already hold lines from an earlier run, and these count towards the limit.
  _size = std::filesystem::file_size(file, ec);
  if (ec) _size = 0;
  return true;
}

void FileAnalyticsService::Rotate() {
  std::fclose(_file);
  // Open returns early while _file is set, so it must be null for the next call to start a new
  // file.
  _file = nullptr;
  std::error_code ec;
  std::filesystem::rename(_path, _path + ".1", ec);
  if (ec) Log::ErrorF("Analytics: cannot move {} aside: {}", _path, ec.message());
}

int32_t FileAnalyticsService::SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  if (name.empty()) return kAnalyticsInvalidData;
  Json line{{"time", UtcNow()}, {"name", std::string(name)}, {"parameters", Json::object()}};
  for (const auto& [key, value] : parameters) {
    line["parameters"][key] = std::visit([](const auto& v) { return Json(v); }, value);
  }
  // Invalid UTF-8 is replaced rather than making dump throw.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!Open()) return kAnalyticsNotInitialized;
  // With a limit of 100, 90 bytes written and a line of 20, 110 exceeds 100 and the file rotates.
  // An empty file takes a line of any length.
  if (_size > 0 && _size + text.size() > _sizeLimit) {
    Rotate();
    if (!Open()) return kAnalyticsNotInitialized;
  }
  if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
    Log::ErrorF("Analytics: cannot write {}: {}", _path, std::strerror(errno));
    std::fclose(_file);
    // The next event will try to open the file again.
    _file = nullptr;
    return kAnalyticsNotInitialized;
  }
  _size += text.size();
  return kAnalyticsOk;
}

}  // namespace tf
