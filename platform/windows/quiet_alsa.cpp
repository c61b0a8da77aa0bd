#include "platform/quiet_alsa.h"

// Windows has no ALSA: SDL plays through the system's own audio services, which write nothing
// to standard error.
void QuietAlsaErrors() {}
