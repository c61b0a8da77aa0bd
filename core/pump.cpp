/*
 * Copies bytes between two streams through a buffer that holds at least one byte, even when chunk
 * is zero or negative.
 */
#include <algorithm>
#include <vector>

#include "core/stream.h"

void PumpStream(const TRef<TStream>& from, const TRef<TStream>& to, int32_t chunk) {
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max<int32_t>(chunk, 1)));
  auto size = static_cast<int32_t>(buffer.size());
  while (!from->AtEnd()) {
    int32_t n = from->ReadSome(buffer.data(), size);
    // Without this, a source that delivers nothing yet never reports its end would loop forever.
    if (n <= 0) break;
    to->WriteBlock(buffer.data(), n);
  }
}

void PumpBytes(const TRef<TStream>& from, const TRef<TStream>& to, int32_t count, int32_t chunk) {
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max<int32_t>(chunk, 1)));
  auto size = static_cast<int32_t>(buffer.size());
  while (count > 0) {
    // With count 10 and size 4 the pieces are 4, 4 and 2.
    int32_t n = std::min(count, size);
    from->ReadBlock(buffer.data(), n);
    to->WriteBlock(buffer.data(), n);
    count -= n;
  }
}
