/*
 * Works out how long to sleep between frames, and measures whether the display's own retrace
 * already spaces them.
 */
#include "graphics/frame_pacing.h"

#include <cstdlib>

#include "graphics/graphics_driver.h"
#include "system/timer.h"

void TFramePacer::Start(int32_t hertz, int32_t now) {
  hertz_ = hertz;
  millisPerFrame_ = hertz != 0 ? 1000 / hertz : 0;
  // At 60 Hz a frame is 16 ms with remainder 40, so the accumulator reaches 40, 80, then 60 and
  // the steps are 16, 17, 17 ms.
  remainder_ = 1000 - millisPerFrame_ * hertz;
  accumulator_ = 0;
  nextFrameTime_ = now;
}

int32_t TFramePacer::NextWait(int32_t now) {
  nextFrameTime_ = AddMillis(nextFrameTime_, millisPerFrame_);
  accumulator_ += remainder_;
  if (accumulator_ >= hertz_) {
    accumulator_ -= hertz_;
    nextFrameTime_ = AddMillis(nextFrameTime_, 1);
  }
  int32_t wait = MillisBetween(now, nextFrameTime_);
  if (wait > 0) return wait;
  nextFrameTime_ = now;
  return 0;
}

// hertz must not be 0. At 60, flips of 15 to 17 ms count.
bool RetracePacesFrames(TGraphicsDriver& driver, int32_t hertz) {
  const int32_t frameTime = 1000 / hertz;
  const int32_t deadline = AddMillis(ElapsedMillis(), 1000);
  int32_t run = 0;
  while (MillisBetween(ElapsedMillis(), deadline) > 0) {
    int32_t start = ElapsedMillis();
    driver.PresentFrame(1);
    if (std::abs(MillisBetween(start, ElapsedMillis()) - frameTime) <= 1) {
      if (++run == 3) return true;
    } else {
      run = 0;
    }
  }
  return false;
}
