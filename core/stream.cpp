#include "core/stream.h"

#include <algorithm>
#include <string>

#include "core/bit_cast.h"
#include "core/exceptions.h"
#include "core/little_endian.h"

namespace {

template <class U>
U ReadLittle(TStream& stream) {
  // Zeroed because ReadBlock stops quietly at the end: a 32-bit read with only bytes 05 01 left
  // gives 0x105.
  uint8_t bytes[sizeof(U)] = {};
  stream.ReadBlock(bytes, sizeof(U));
  return LoadLittle<U>(bytes);
}

template <class U>
void WriteLittle(TStream& stream, U value) {
  uint8_t bytes[sizeof(U)];
  StoreLittle(bytes, value);
  stream.WriteBlock(bytes, sizeof(U));
}

}  // namespace

int TIO::AtEnd() {
  // The defaults of -1 and 0 differ, so a stream that overrides neither is not reported as ended.
  return Position() == Length() ? 1 : 0;
}

int32_t TIO::Position() {
  return -1;
}

int32_t TIO::Length() {
  return 0;
}

int32_t TIO::SeekTo(int32_t) {
  return -1;
}

void TIO::FlushWrites() {}

void TIO::CloseIO() {}

int32_t TIO::ReadSome(void*, int32_t) {
  throw TRuntimeException(Str("Stream is not readable"));
}

int32_t TIO::WriteSome(const void*, int32_t) {
  throw TRuntimeException(Str("Stream is not writeable"));
}

int32_t TStream::ReadBlock(void* buf, int32_t count) {
  const int32_t requested = count;
  auto* p = static_cast<uint8_t*>(buf);
  while (count > 0 && !AtEnd()) {
    int32_t n = ReadSome(p, count);
    // The stream is not at its end here, so an empty read is a failure.
    if (n <= 0) throw TStreamReadException();
    count -= n;
    p += n;
  }
  // The requested count comes back even after an early end, so callers cannot detect a short read
  // from it.
  return requested;
}

int32_t TStream::WriteBlock(const void* buf, int32_t count) {
  const int32_t requested = count;
  const auto* p = static_cast<const uint8_t*>(buf);
  while (count > 0) {
    // A partial write continues where it stopped: if 6 of 10 bytes are accepted, the next call
    // offers the other 4.
    int32_t n = WriteSome(p, count);
    if (n <= 0) throw TStreamWriteException();
    count -= n;
    p += n;
  }
  return requested;
}

int32_t TStream::SkipAhead(int32_t count) {
  const int32_t requested = count;
  uint8_t scratch[1024];
  while (count > 0 && !AtEnd()) {
    // Skipping reads instead of seeking, so it needs no SeekTo support; 2500 bytes take at least
    // three reads.
    int32_t n = ReadSome(scratch, std::min<int32_t>(count, sizeof scratch));
    if (n <= 0) throw TStreamReadException();
    count -= n;
  }
  return requested;
}

int32_t TStream::ReadUInt8() {
  return ReadLittle<uint8_t>(*this);
}

void TStream::WriteUInt8(int32_t value) {
  // The cast keeps the low eight bits: 300 is stored as 44.
  WriteLittle(*this, static_cast<uint8_t>(value));
}

int32_t TStream::ReadUInt16() {
  return ReadLittle<uint16_t>(*this);
}

void TStream::WriteUInt16(int32_t value) {
  WriteLittle(*this, static_cast<uint16_t>(value));
}

int32_t TStream::ReadInt32() {
  // Assembled unsigned, then reinterpreted: four FF bytes give -1.
  return static_cast<int32_t>(ReadLittle<uint32_t>(*this));
}

void TStream::WriteInt32(int32_t value) {
  WriteLittle(*this, static_cast<uint32_t>(value));
}

int64_t TStream::ReadInt64() {
  return static_cast<int64_t>(ReadLittle<uint64_t>(*this));
}

void TStream::WriteInt64(int64_t value) {
  WriteLittle(*this, static_cast<uint64_t>(value));
}

float TStream::ReadFloat32() {
  return BitCast<float>(ReadLittle<uint32_t>(*this));
}

void TStream::WriteFloat32(float value) {
  WriteLittle(*this, BitCast<uint32_t>(value));
}

double TStream::ReadFloat64() {
  return BitCast<double>(ReadLittle<uint64_t>(*this));
}

void TStream::WriteFloat64(double value) {
  WriteLittle(*this, BitCast<uint64_t>(value));
}

TString TStream::ReadTextLine() {
  TString text;
  char buffer[1024];
  size_t used = 0;
  for (;;) {
    uint8_t byte = 0;
    // The returned count decides the end, so no position or length is needed.
    if (ReadSome(&byte, 1) != 1) break;
    if (byte == 0 || byte == 10) break;
    if (byte == 13) continue;
    buffer[used++] = static_cast<char>(byte);
    // A full buffer is converted and reused, so a line may be longer than 1024 bytes.
    if (used == sizeof buffer) {
      text += StringFromBytes(std::string_view(buffer, used));
      used = 0;
    }
  }
  text += StringFromBytes(std::string_view(buffer, used));
  return text;
}

int TStream::WriteTextLine(const TString& text) {
  std::string bytes = StringToBytes(text);
  auto size = static_cast<int32_t>(bytes.size());
  if (WriteSome(bytes.data(), size) != size) return 0;
  static const uint8_t kCrLf[2] = {13, 10};
  return WriteSome(kCrLf, 2) == 2 ? 1 : 0;
}

TString TStream::ReadChars(int32_t count) {
  if (count <= 0) return TString();
  std::string bytes(static_cast<size_t>(count), '\0');
  ReadBlock(bytes.data(), count);
  return StringFromBytes(bytes);
}

void TStream::WriteChars(const TString& text) {
  std::string bytes = StringToBytes(text);
  WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TRef<TObject> TStream::DecodeObject() {
  // ThrowText does not return, so no value follows.
  ThrowText(Str("Unable to read object"));
}

void TStream::EncodeObject(const TRef<TObject>&) {
  ThrowText(Str("Unable to write object"));
}
