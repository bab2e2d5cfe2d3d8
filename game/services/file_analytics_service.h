#pragma once
// Analytics kept on the device: one JSON object a line ({"time", "name", "parameters"}) appended
// to a file in the data folder. When the file would grow past the size limit it becomes
// "<file>.1" (replacing an older one) and a new file starts, so at most twice the limit is kept.
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/services/analytics_service.h"

namespace tf {

class FileAnalyticsService final : public IAnalyticsEventService {
 public:
  static constexpr uint64_t kDefaultSizeLimit = 1024 * 1024;

  explicit FileAnalyticsService(std::string path, uint64_t sizeLimit = kDefaultSizeLimit);
  ~FileAnalyticsService() override;

  // kAnalyticsInvalidData for an empty name; kAnalyticsNotInitialized when the file cannot be
  // written (said once in the log, with the file's name).
  int32_t SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  const std::string& Path() const { return _path; }

 private:
  bool Open();
  void Rotate();

  std::string _path;
  uint64_t _sizeLimit;
  std::FILE* _file = nullptr;
  uint64_t _size = 0;
  bool _reported = false;
};

// Every event refused: the player turned analytics off.
class DisabledAnalyticsService final : public IAnalyticsEventService {
 public:
  int32_t SendCustomEvent(std::string_view, const AnalyticsParameters&) override { return kAnalyticsDisabled; }
};

}  // namespace tf
