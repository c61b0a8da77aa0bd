#include "tests/support/memory_stream.h"

#include <algorithm>
#include <cstring>

int32_t TMemoryStream::SeekTo(int32_t pos) {
  if (!seekable_) return -1;
  position_ = std::clamp(pos, 0, Length());
  return position_;
}

int32_t TMemoryStream::ReadSome(void* buf, int32_t count) {
  const int32_t n = std::min({count, readCap_, Length() - position_});
  if (n <= 0) return 0;
  std::memcpy(buf, bytes_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int32_t TMemoryStream::WriteSome(const void* buf, int32_t count) {
  const int32_t n = std::min(count, writeCap_);
  if (n <= 0) return 0;
  const auto end = static_cast<size_t>(position_) + static_cast<size_t>(n);
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, buf, static_cast<size_t>(n));
  position_ += n;
  return n;
}
