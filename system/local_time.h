#pragma once

#include <ctime>

// The local calendar time of a moment, safe from any thread; false when the system cannot tell
// it (Windows cannot for moments before 1970).
bool LocalTime(std::time_t moment, std::tm& local);
