// The browser build's program: the content packed into the page's files at /content, the
// store in localStorage, then the game on the page's canvas.
#include <cstdio>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/store/store.h"
#include "platform/web/browser_app.h"
#include "platform/web/local_storage.h"

int main() {
  tf::SetContentRoot("/content");
  tf::ContentErrors errors;
  if (!tf::LoadProjectFromContent(errors)) {
    errors.Log();
    return 1;
  }
  tf::Store::SetCurrent(tf::platform::OpenBrowserStore());
  tf::platform::BrowserOptions options;
  return tf::platform::StartBrowserGame(options) ? 0 : 1;
}
