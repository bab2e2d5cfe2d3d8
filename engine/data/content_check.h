#pragma once
// Checks every content file under the content folder: the project file, the build list, scenes,
// prefabs and assets, plus folders and files that other parts of the engine or the program
// register a checker for (animation controllers, dialog tables, what the game needs of
// project.json...). Used by `tilefall check`.
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/content_error.h"

namespace tf {

// Checks one file of a folder; adds what is wrong to errors.
using ContentChecker = std::function<void(const std::string& path, std::string_view bytes, ContentErrors& errors)>;

class ContentCheckers {
 public:
  // Every file under `folder` (a content path such as "animators") goes through the checker;
  // a path that names one file ("project.json") checks that file. An empty checker removes the
  // one registered. Returns the checker it replaces (empty when there was none).
  static ContentChecker Register(std::string folder, ContentChecker checker);
  // Runs the checker registered for exactly this path, if there is one.
  static void CheckFile(const std::string& path, std::string_view bytes, ContentErrors& errors);
};

// Checks the content under tf::ContentRoot(); returns the number of files checked. Each problem
// is reported once, even when several files lead to it.
size_t CheckContent(ContentErrors& errors);

}  // namespace tf
