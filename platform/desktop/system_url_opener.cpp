/*
 * Opens an address by running xdg-open as a child process and waiting for its exit status.
 */
#include "platform/desktop/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"

extern char** environ;

namespace tf::platform {

bool OpenUrlWithSystem(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("Cannot start xdg-open for " + url);
    return false;
  }
  int status = 0;
  // Waiting also reaps the child, so no zombie process is left behind.
  waitpid(pid, &status, 0);  // xdg-open hands the page on and returns at once
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void InstallSystemUrlOpener() { UrlOpener::Set(OpenUrlWithSystem); }

}  // namespace tf::platform
