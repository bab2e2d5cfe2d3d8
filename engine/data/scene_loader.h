#pragma once
// Loading scene files into a world. A scene is read, its prefabs and grids expanded, and then
// built once into a scratch world to read every field and resolve every reference; only a scene
// without errors is built into the real world, so a broken file builds nothing there.
//
//   ContentErrors errors;
//   auto prepared = PrepareScene(world, bytes, "scenes/Level1.json", DiskContentSource(), errors);
//   if (prepared) BuildScene(world, *prepared);   // callers suspend Awake around this
//
// The scene manager does this for whole scene loads; LoadSceneAdditive adds a scene's objects to
// what is loaded (tests, tools).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/data/content_error.h"
#include "engine/data/content_source.h"

namespace tf {

struct SceneBlueprint;
class Asset;

struct LoadedScene {
  std::string name;  // the file's name without folder and extension
  std::string file;
  std::vector<Handle<Object>> roots;
};

// A checked scene, ready to build.
class PreparedScene {
 public:
  PreparedScene();
  ~PreparedScene();
  const std::string& Name() const;
  const std::string& File() const;

 private:
  friend std::unique_ptr<PreparedScene> PrepareScene(World&, std::string_view, const std::string&, ContentSource&,
                                                     ContentErrors&);
  friend LoadedScene BuildScene(World&, PreparedScene&);
  std::unique_ptr<SceneBlueprint> _blueprint;
  std::vector<std::shared_ptr<Asset>> _assets;  // loaded for this scene, not yet in the library
};

// Reads and checks a scene; null after adding errors. The world is only read (its assets).
std::unique_ptr<PreparedScene> PrepareScene(World& world, std::string_view bytes, const std::string& file,
                                            ContentSource& source, ContentErrors& errors);

// Builds a prepared scene into the world: its assets join the world's library, its objects are
// created in file order and its ids registered (SceneIds).
LoadedScene BuildScene(World& world, PreparedScene& scene);

// Prepare and build, with Awake and OnEnable held until the whole scene exists. On any error
// nothing is added and false is returned.
bool LoadSceneAdditive(World& world, std::string_view bytes, const std::string& file, ContentSource& source,
                       ContentErrors& errors, LoadedScene* out = nullptr);

}  // namespace tf
