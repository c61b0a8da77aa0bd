#include "core/bank.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/bit_cast.h"
#include "core/exceptions.h"
#include "core/little_endian.h"
#include "core/warning.h"

namespace {

// Size 0 gives null without asking malloc, whose answer for zero bytes depends on the
// implementation. The memory is not cleared.
uint8_t* AllocateBytes(int32_t size) {
  if (size == 0) return nullptr;
  auto* p = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (!p)
    throw TRuntimeException(Str("Unable to allocate ") + StringFromInt(size) +
                            Str(" bytes for a bank"));
  return p;
}

void CheckSize(int32_t size) {
  if (size < 0)
    throw TRuntimeException(Str("Bank size must not be negative: ") + StringFromInt(size));
}

}  // namespace

TBank::~TBank() {
  if (capacity_ >= 0) std::free(buffer_);
}

uint8_t* TBank::BufferAddress() {
  return buffer_;
}

uint8_t* TBank::LockBuffer() {
  ++locks_;
  return buffer_;
}

void TBank::UnlockBuffer() {
  --locks_;
}

int32_t TBank::ByteSize() {
  return size_;
}

int32_t TBank::ByteCapacity() {
  return capacity_;
}

void TBank::SetSize(int32_t newSize) {
  CheckSize(newSize);
  if (newSize > capacity_) {
    // Computed in 64 bits because capacity times 3 can pass the int32 range. A capacity of 100
    // becomes 150 for a request of 101, and 400 for a request of 400. A wrapped bank starts from
    // -1, so any valid size, even a smaller one, moves it into memory of its own.
    int64_t grown = static_cast<int64_t>(capacity_) * 3 / 2;
    auto capacity = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(grown, newSize), std::numeric_limits<int32_t>::max()));
    // Allocated before the old block is freed: if this throws, the bank still has its former
    // contents and size.
    uint8_t* buffer = AllocateBytes(capacity);
    int32_t keep = std::min(size_, newSize);
    if (keep > 0) std::memcpy(buffer, buffer_, static_cast<size_t>(keep));
    if (capacity_ >= 0) std::free(buffer_);
    buffer_ = buffer;
    capacity_ = capacity;
  }
  size_ = newSize;
}

// The bank is not grown here, so offset plus count must already fit, and the result can be less
// than count.
int32_t TBank::FillFromStream(const TRef<TStream>& stream, int32_t offset, int32_t count) {
  return stream->ReadSome(buffer_ + offset, count);
}

int32_t TBank::SendToStream(const TRef<TStream>& stream, int32_t offset, int32_t count) {
  return stream->WriteSome(buffer_ + offset, count);
}

int32_t TBank::GetUInt8(int32_t offset) {
  return buffer_[offset];
}
void TBank::SetUInt8(int32_t offset, int32_t value) {
  buffer_[offset] = static_cast<uint8_t>(value);
}
int32_t TBank::GetUInt16(int32_t offset) {
  return LoadLittle<uint16_t>(buffer_ + offset);
}
void TBank::SetUInt16(int32_t offset, int32_t value) {
  StoreLittle(buffer_ + offset, static_cast<uint16_t>(value));
}
int32_t TBank::GetInt32(int32_t offset) {
  return static_cast<int32_t>(LoadLittle<uint32_t>(buffer_ + offset));
}
void TBank::SetInt32(int32_t offset, int32_t value) {
  StoreLittle(buffer_ + offset, static_cast<uint32_t>(value));
}
int64_t TBank::GetInt64(int32_t offset) {
  return static_cast<int64_t>(LoadLittle<uint64_t>(buffer_ + offset));
}
void TBank::SetInt64(int32_t offset, int64_t value) {
  StoreLittle(buffer_ + offset, static_cast<uint64_t>(value));
}
float TBank::GetFloat32(int32_t offset) {
  return BitCast<float>(LoadLittle<uint32_t>(buffer_ + offset));
}
void TBank::SetFloat32(int32_t offset, float value) {
  StoreLittle(buffer_ + offset, BitCast<uint32_t>(value));
}
double TBank::GetFloat64(int32_t offset) {
  return BitCast<double>(LoadLittle<uint64_t>(buffer_ + offset));
}
void TBank::SetFloat64(int32_t offset, double value) {
  StoreLittle(buffer_ + offset, BitCast<uint64_t>(value));
}

int TBank::SaveTo(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForWriting(url);
  if (!stream) return 0;
  stream->WriteBlock(buffer_, size_);
  stream->CloseIO();
  return 1;
}

// Boxes the string and goes through the virtual overload, so an override there covers both.
int TBank::SaveTo(const TString& url) {
  return SaveTo(BoxString(url));
}

TRef<TBank> TBank::LoadFrom(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    WarnLoadFailed("bank", url, WhyUrlDidNotOpen(url));
    return nullptr;
  }
  TByteArray bytes = LoadBytes(TRef<TObject>(stream));
  // A bank's size is int32: more would wrap round into a short or negative size.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    stream->CloseIO();
    throw TStreamFormatException(Str("Stream holds ") +
                                 StringFromInt(static_cast<int64_t>(bytes.size())) +
                                 Str(" bytes, more than a bank can hold"));
  }
  auto bank = Allocate(static_cast<int32_t>(bytes.size()));
  // An empty bank has a null buffer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(bank->buffer_, bytes.data(), bytes.size());
  stream->CloseIO();
  return bank;
}

TRef<TBank> TBank::LoadFrom(const TString& url) {
  return LoadFrom(BoxString(url));
}

TRef<TBank> TBank::Allocate(int32_t size) {
  CheckSize(size);
  auto bank = MakeRef<TBank>();
  bank->buffer_ = AllocateBytes(size);
  bank->size_ = size;
  bank->capacity_ = size;
  return bank;
}

TRef<TBank> TBank::WrapMemory(void* buffer, int32_t size) {
  CheckSize(size);
  auto bank = MakeRef<TBank>();
  bank->buffer_ = static_cast<uint8_t*>(buffer);
  bank->size_ = size;
  // Marks the memory as the caller's, so neither the destructor nor SetSize frees it.
  bank->capacity_ = -1;
  return bank;
}

void CopyBankBytes(const TRef<TBank>& source, int32_t sourceOffset, const TRef<TBank>& target,
                   int32_t targetOffset, int32_t count) {
  // A negative count would turn into a huge size_t in the call below, so it ends here together
  // with zero.
  if (count <= 0) return;
  std::memmove(target->BufferAddress() + targetOffset, source->BufferAddress() + sourceOffset,
               static_cast<size_t>(count));
}
