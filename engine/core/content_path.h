#pragma once
// Where the game's content lives, and the one safe way to turn a content path into a file path.
#include <optional>
#include <string>
#include <string_view>

namespace tf {

// The content folder: set by the program (or a test); otherwise $TILEFALL_CONTENT, otherwise
// "content" under the working directory.
const std::string& ContentRoot();
void SetContentRoot(std::string root);

// A path written in content, relative to the content folder. Absolute paths, paths that climb
// out through "..", empty paths and paths with NUL or backslashes are rejected (nullopt).
std::optional<std::string> ResolveContentPath(std::string_view relative);

}  // namespace tf
