#pragma once

#include <cstdint>

#include "core/text.h"

// The current local date as "13 Dec 2026" and time as "08:05:09".
TString CurrentDateText();
TString CurrentTimeText();

// The same for a moment given in seconds since 1970.
TString DateTextAt(int64_t seconds);
TString TimeTextAt(int64_t seconds);
