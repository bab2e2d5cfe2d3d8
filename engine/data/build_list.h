#pragma once
// The scenes of the game in build order (content/build.json); index 0 is the menu.
//   { "scenes": ["scenes/Menu.json", "scenes/Level1.json"] }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/content_error.h"
#include "engine/data/content_source.h"

namespace tf {

inline constexpr const char* kBuildListFile = "build.json";

// The listed content paths; nullopt after adding errors naming the file and entry.
std::optional<std::vector<std::string>> ParseBuildList(std::string_view bytes, const std::string& file,
                                                       ContentErrors& errors);
std::optional<std::vector<std::string>> LoadBuildList(ContentSource& source, ContentErrors& errors);

}  // namespace tf
