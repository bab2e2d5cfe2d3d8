#pragma once
// Opens a web page with the desktop's opener (xdg-open), started directly, never through a
// shell, with the address as its one argument.
#include <string>

namespace tf::platform {

bool OpenUrlWithSystem(const std::string& url);
// Installs it as the engine's UrlOpener.
void InstallSystemUrlOpener();

}  // namespace tf::platform
