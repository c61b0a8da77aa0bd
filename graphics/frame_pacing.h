#pragma once

#include <cstdint>

class TGraphicsDriver;

// Timer arithmetic wraps at 32 bits, so that differences stay right across the wrap-around.
inline int32_t AddMillis(int32_t time, int32_t milliseconds) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(milliseconds));
}
// Milliseconds from a to b.
inline int32_t MillisBetween(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
}

// Spaces frames at a refresh rate on the millisecond timer. 1000 / hertz is rarely whole, so the
// remainder is carried Bresenham-style: over every run of hertz frames the schedule advances by
// exactly 1000 ms.
class TFramePacer {
 public:
  // Starts a schedule whose previous frame was at now; hertz 0 gives frames of 0 ms.
  void Start(int32_t hertz, int32_t now);
  // Moves the schedule on by one frame and returns how long to sleep until it is due. A frame
  // that is already late returns 0 and moves the schedule to now, so no burst of catch-up frames
  // follows.
  int32_t NextWait(int32_t now);

 private:
  int32_t hertz_ = 0;
  int32_t millisPerFrame_ = 0;
  int32_t remainder_ = 0;
  int32_t accumulator_ = 0;
  int32_t nextFrameTime_ = 0;
};

// Presents frames with vertical sync for up to a second and reports whether the display's
// retrace already paces them: three flips in a row each taking the frame time of hertz give or
// take 1 ms.
bool RetracePacesFrames(TGraphicsDriver& driver, int32_t hertz);
