#pragma once
// Where content bytes come from: the content folder on disk, or memory (tests, fuzzing). Every
// path is a content path ("prefabs/Rock.json") and stays inside the content folder.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/content_error.h"

namespace tf {

using Json = nlohmann::json;

// Larger or deeper files are refused with a message before parsing.
inline constexpr size_t kMaxContentFileBytes = 16u * 1024u * 1024u;
inline constexpr int kMaxJsonDepth = 64;

// What Read says of a file that is not there (the one reason some callers treat as "none").
inline constexpr const char* kNoSuchFile = "no such file";

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // The bytes of a content file; nullopt with the reason in whyNot.
  virtual std::optional<std::string> Read(const std::string& path, std::string& whyNot) = 0;
};

// Reads under tf::ContentRoot() through tf::ResolveContentPath.
class DiskContent final : public ContentSource {
 public:
  std::optional<std::string> Read(const std::string& path, std::string& whyNot) override;
  // Content paths of everything under a folder of the content root that is not a folder inside
  // it, sorted: files, and links that lead out of the content folder or nowhere (reading those
  // says why). Linked sub-folders are walked when they lie inside, each real folder once.
  static std::vector<std::string> ListFiles(const std::string& folder);
};

class MemoryContent final : public ContentSource {
 public:
  void Add(std::string path, std::string bytes) { _files[std::move(path)] = std::move(bytes); }
  std::optional<std::string> Read(const std::string& path, std::string& whyNot) override;

 private:
  std::map<std::string, std::string> _files;
};

// The process-wide disk source.
ContentSource& DiskContentSource();

// Reads any file by its own path (the command line's files); size-limited like content.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& whyNot);

// Parses JSON after checking size and nesting; on failure adds one error naming the file and
// the line where the parser stopped. Duplicate keys in one object are errors too.
std::optional<Json> ParseContentJson(std::string_view bytes, const std::string& file, ContentErrors& errors);

}  // namespace tf
