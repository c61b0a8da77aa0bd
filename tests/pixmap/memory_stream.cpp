/*
 * Seeks and reads in the byte vector, keeping the position between 0 and Length().
 */
#include "tests/pixmap/memory_stream.h"

#include <algorithm>
#include <cstring>

int32_t TMemoryStream::SeekTo(int32_t pos) {
  if (!seekable_) return -1;
  position_ = std::clamp(pos, 0, Length());
  return position_;
}

int32_t TMemoryStream::ReadSome(void* buf, int32_t count) {
  // A read near the end is cut to what is left, and at the end returns 0.
  const int32_t n = std::min(count, Length() - position_);
  std::memcpy(buf, bytes_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}
