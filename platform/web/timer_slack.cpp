#include "platform/clock.h"

// The browser's timers have the resolution it chooses; there is nothing to ask for.
void RequestFinestTimerSlack() {}

void ReleaseFinestTimerSlack() {}
