/*
 * Turns resource paths into AudioClip objects that carry a file path and its parsed header, not
 * the sound data itself. Load and LoadAll both vet the path first, build a name under Resources,
 * resolve it through ResolveContentPath and end in LoadFile, which parses the file and logs any
 * failure. Nothing is cached here, so each successful load opens the file again and yields a new
 * object.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/content_path.h"
#include "engine/core/log.h"

namespace tf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kResources = "Resources";
constexpr const char* kExtensions[] = {".ogg", ".wav"};  // the order Load tries them in

// Resource names are plain relative paths: no "..", ".", empty parts, backslashes or NUL.
bool IsPlainResourcePath(std::string_view path, bool allowEmpty) {
  // LoadAll allows the empty path, which stands for the Resources folder itself; Load does not.
  if (path.empty()) return allowEmpty;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // With no slash left, the count is npos and the part runs to the end. A leading, doubled or
    // trailing slash yields an empty part, so "Music//song" and "Music/" are refused.
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string ResourceFile(std::string_view resourcePath, std::string_view extension) {
  std::string rel = kResources;
  rel += '/';
  rel.append(resourcePath);
  rel.append(extension);
  return rel;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a failed query into false instead of an exception.
  return fs::is_regular_file(path, ec);
}

std::shared_ptr<AudioClip> LoadFile(std::string resourcePath, const std::string& rel, const std::string& file) {
  FileBytes bytes(file);
  if (!bytes.Ok()) {
    Log::ErrorF("Audio clip {}: cannot be read", rel);
    return nullptr;
  }
  AudioParseResult parsed = ParseAudioFile(bytes);
  if (!parsed.info) {
    Log::ErrorF("Audio clip {}: {}", rel, parsed.error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(resourcePath), file, *parsed.info);
}

}  // namespace

AudioClip::AudioClip(std::string resourcePath, std::string filePath, AudioFileInfo info)
    : _resourcePath(std::move(resourcePath)), _filePath(std::move(filePath)), _info(info) {
  // Works on the member because the parameter has already been moved from.
  const size_t slash = _resourcePath.rfind('/');
  _name = slash == std::string::npos ? _resourcePath : _resourcePath.substr(slash + 1);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  if (!IsPlainResourcePath(resourcePath, false)) {
    Log::ErrorF("Audio clip '{}': not a resource path", resourcePath);
    return nullptr;
  }
  for (const char* ext : kExtensions) {
    const std::string rel = ResourceFile(resourcePath, ext);
    const auto file = ResolveContentPath(rel);
    // The first file that exists decides the result: a damaged .ogg gives null, even with a good
    // .wav beside it.
    if (file && IsRegularFile(*file)) return LoadFile(std::string(resourcePath), rel, *file);
  }
  Log::ErrorF("Audio clip not found: {} or {}", ResourceFile(resourcePath, kExtensions[0]),
              ResourceFile(resourcePath, kExtensions[1]));
  return nullptr;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  if (!IsPlainResourcePath(folder, true)) {
    Log::ErrorF("Audio folder '{}': not a resource path", folder);
    return clips;
  }
  const std::string rel = folder.empty() ? std::string(kResources) : ResourceFile(folder, "");
  const auto dir = ResolveContentPath(rel);
  std::error_code ec;
  // The iterator is built before dir is tested; passing ec keeps a path that cannot be opened from
  // throwing.
  fs::directory_iterator it(dir ? *dir : std::string(), ec);
  if (!dir || ec) {
    Log::ErrorF("Audio folder not found: {}", rel);
    return clips;
  }
  // name -> extension index; a lower index (the one Load tries first) wins.
  std::map<std::string, size_t> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // A failed type query skips just this entry, since the increment that follows sets ec anew
    // before the loop tests it.
    if (!it->is_regular_file(ec)) continue;
    const fs::path& p = it->path();
    for (size_t e = 0; e < std::size(kExtensions); ++e) {
      if (p.extension() != kExtensions[e]) continue;
      auto [slot, inserted] = found.emplace(p.stem().string(), e);
      // Directory order is unspecified, so either file may come first: song.wav stores 1, then
      // song.ogg lowers it to 0.
      if (!inserted) slot->second = std::min(slot->second, e);
    }
  }
  // The map iterates in sorted key order, which gives the clips their name order.
  for (const auto& [name, e] : found) {
    const std::string resourcePath = folder.empty() ? name : std::string(folder) + "/" + name;
    const std::string fileRel = ResourceFile(resourcePath, kExtensions[e]);
    const auto file = ResolveContentPath(fileRel);
    if (!file) continue;
    if (auto clip = LoadFile(resourcePath, fileRel, *file)) clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace tf
