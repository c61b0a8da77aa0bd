/*
 * Lets a bank be read and written as a stream. The stream shares the bank instead of copying it,
 * so writes change the bank itself, and each read, write or seek asks for its current size. Reads
 * and writes advance one common position.
 */
#include "core/bank_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

int TBankStream::AtEnd() {
  return Position() == Length() ? 1 : 0;
}

int32_t TBankStream::Length() {
  return bank_->ByteSize();
}

// In a bank of 10 bytes, seeking to 25 lands on 10 and seeking to -3 lands on 0.
int32_t TBankStream::SeekTo(int32_t pos) {
  position_ = std::clamp(pos, 0, bank_->ByteSize());
  return position_;
}

int32_t TBankStream::ReadSome(void* buf, int32_t count) {
  int32_t size = bank_->ByteSize();
  if (count <= 0 || position_ >= size) return 0;
  // At position 8 of 10, a request for 5 bytes gives 2.
  count = std::min(count, size - position_);
  std::memcpy(buf, bank_->BufferAddress() + position_, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int32_t TBankStream::WriteSome(const void* buf, int32_t count) {
  int32_t size = bank_->ByteSize();
  if (count <= 0 || position_ > size) return 0;
  int64_t end = static_cast<int64_t>(position_) + count;
  // A bank cannot grow past the int32 range; writing nothing makes WriteBlock report it.
  if (end > std::numeric_limits<int32_t>::max()) return 0;
  // Has to happen before BufferAddress is taken, because growing can replace the buffer.
  if (end > size) bank_->SetSize(static_cast<int32_t>(end));
  std::memcpy(bank_->BufferAddress() + position_, buf, static_cast<size_t>(count));
  position_ += count;
  return count;
}

TRef<TBankStream> TBankStream::FromBank(const TRef<TBank>& bank) {
  auto stream = MakeRef<TBankStream>();
  stream->bank_ = bank;
  return stream;
}

TRef<TBankStream> OpenBankStream(const TRef<TBank>& bank) {
  return TBankStream::FromBank(bank ? bank : TBank::Allocate(0));
}

TRef<TStream> TBankStreamFactory::TryOpen(const TRef<TObject>& url, const TString&, const TString&,
                                          int, int) {
  auto bank = url.As<TBank>();
  if (!bank) return nullptr;
  return OpenBankStream(bank);
}
