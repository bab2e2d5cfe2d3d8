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

// True when a path written in content keeps to the rules below on its own (no disk access).
bool IsContentPath(std::string_view relative);

// A path written in content, relative to the content folder. Absolute paths, paths that climb
// out through "..", empty paths and paths with NUL or backslashes are rejected (nullopt), and so
// is a path whose real location (symbolic links followed) is not inside the real content folder:
// a link inside the folder may point at another file inside it, never out of it. `whyNot`, when
// given, receives the reason.
std::optional<std::string> ResolveContentPath(std::string_view relative, std::string* whyNot = nullptr);

}  // namespace tf
