#pragma once
// The shared assets of a run: loaded once by name from content/assets/<name>.json and shared by
// reference by every scene that names them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/asset.h"
#include "engine/data/content_error.h"
#include "engine/data/content_source.h"

namespace tf {

class AssetLibrary final : public WorldModule {
 public:
  explicit AssetLibrary(World&) {}
  // Loaded assets only.
  std::shared_ptr<Asset> Find(std::string_view name) const;
  void Add(std::shared_ptr<Asset> asset);
  // Loads the asset unless it is loaded already; null after adding errors.
  std::shared_ptr<Asset> Load(const std::string& name, ContentSource& source, ContentErrors& errors);
  const std::map<std::string, std::shared_ptr<Asset>, std::less<>>& All() const { return _assets; }

 private:
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> _assets;
};

// Loads the assets one content file needs, without touching the library until Commit, so that a
// file with errors adds nothing. Assets may name other assets; a cycle is an error.
class AssetLoader {
 public:
  AssetLoader(const AssetLibrary* library, ContentSource& source, ContentErrors& errors)
      : _library(library), _source(source), _errors(errors) {}
  // The library's asset, or one loaded by this loader; null after adding errors.
  std::shared_ptr<Asset> Get(const std::string& name);
  void CommitTo(AssetLibrary& library);
  // Hands over what this loader loaded (the caller adds it to a library later).
  std::vector<std::shared_ptr<Asset>> TakeLoaded();

  static std::string PathOf(const std::string& name) { return "assets/" + name + ".json"; }
  static bool ValidName(std::string_view name);

 private:
  std::shared_ptr<Asset> LoadFile(const std::string& name);

  const AssetLibrary* _library;
  ContentSource& _source;
  ContentErrors& _errors;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> _loaded;
  std::map<std::string, bool, std::less<>> _failed;
  std::vector<std::string> _loading;  // the chain being loaded, to catch cycles
};

}  // namespace tf
