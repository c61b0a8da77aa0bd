#include "platform/sdl_access.h"

// The Windows desktop is part of the system, not a server at the end of a connection: there is
// no connection to lose.
void WatchDisplayConnection() {}
