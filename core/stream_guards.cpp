/*
 * Turns sizes and reads that do not fit the stream into a TStreamFormatException, so that a
 * damaged file stops the load.
 */
#include "core/stream.h"

void CheckStreamCanHold(TStream& stream, int64_t bytes) {
  if (bytes < 0)
    throw TStreamFormatException(Str("Malformed stream: negative size ") + StringFromInt(bytes));
  int32_t position = stream.Position();
  // Without a position the bytes left are unknown, so the size passes unchecked.
  if (position < 0) return;
  // At position 90 of 100, 10 bytes pass and 11 throw.
  int64_t left = static_cast<int64_t>(stream.Length()) - position;
  if (bytes > left)
    throw TStreamFormatException(Str("Malformed stream: size ") + StringFromInt(bytes) +
                                 Str(" is more than the ") + StringFromInt(left) +
                                 Str(" bytes left in the stream"));
}

void ReadBlockExactly(TStream& stream, void* buf, int32_t count) {
  auto* p = static_cast<uint8_t*>(buf);
  // ReadSome may deliver less than asked, so 100 bytes can arrive as 60 and then 40. On a throw
  // the buffer may already be partly filled.
  while (count > 0) {
    int32_t n = stream.AtEnd() ? 0 : stream.ReadSome(p, count);
    if (n <= 0) throw TStreamFormatException(Str("Malformed stream: it ends early"));
    count -= n;
    p += n;
  }
}
