#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl_access.h"

namespace {

// Xlib calls this when the connection to the X server breaks. Its own default ends the process
// with exit(), whose exit handlers and static destructors would then talk to the dead connection
// and wait for it for ever. Nothing here touches the display, and the process ends at once with
// the uncaught-error exit code.
int OnDisplayLost(Display*) {
  static const char kText[] = "The display connection was lost: the X server closed or went away\n";
  std::fflush(stdout);
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  _exit(255);
}

}  // namespace

void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnDisplayLost);
}
