#include "platform/quiet_alsa.h"

// The page's sound is the browser's own; there is no ALSA to quieten.
void QuietAlsaErrors() {}
