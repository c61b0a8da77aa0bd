#include "platform/sdl_access.h"

// A page's display does not go away under it: a lost WebGL context is the browser's to restore,
// and SDL hands the program the restored one.
void WatchDisplayConnection() {}
