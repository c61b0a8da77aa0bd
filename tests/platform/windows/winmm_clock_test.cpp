#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <set>

#include "platform/clock.h"

namespace {

// The game's millisecond count is winmm's: it steps at the instants timeGetTime steps, so the two
// differ by the same amount at every reading. A count taken from another clock steps at other
// instants within the millisecond and would differ by one now and then.
TEST(WinmmClock, TheMillisecondCountStepsWithTimeGetTime) {
  UseClock(nullptr);
  std::set<DWORD> offsets;
  const DWORD start = timeGetTime();
  int readings = 0;
  while (timeGetTime() - start < 200) {
    const DWORD before = timeGetTime();
    const uint32_t millis = MonotonicMillis();
    if (timeGetTime() != before) continue;
    offsets.insert(before - millis);
    ++readings;
  }
  EXPECT_GT(readings, 100);
  EXPECT_EQ(offsets.size(), 1u);
}

}  // namespace
