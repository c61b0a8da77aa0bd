/*
 * Carries banks through object streams: WriteBody writes the byte count and then the bytes, and
 * ReadNew expects the same order. One shared type object, created by RegisterBankDataType, answers
 * for the banks; until then GetDataType returns null.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bank.h"

namespace {

TRef<TDataType>& Instance() {
  static TRef<TDataType> instance;
  return instance;
}

// Streams that cannot tell how much they hold are read in pieces of this size, so memory grows
// only with the bytes that really arrive.
constexpr int32_t kUnsizedPiece = 1 << 20;

}  // namespace

TRef<TDataType> TBank::GetDataType() const {
  return Instance();
}

TString TBankDataType::TypeId() const {
  return Str("QVX.Bank.TBank");
}

TRef<TObject> TBankDataType::ReadNew(TStream& stream) {
  int32_t size = stream.ReadInt32();
  CheckStreamCanHold(stream, size);
  // A position of zero or more marks a stream that can tell where it is; for such a stream, or for
  // a small bank, the memory is allocated in one step.
  if (stream.Position() >= 0 || size <= kUnsizedPiece) {
    auto bank = TBank::Allocate(size);
    ReadBlockExactly(stream, bank->BufferAddress(), size);
    return bank;
  }
  std::vector<uint8_t> staged;
  while (static_cast<int32_t>(staged.size()) < size) {
    // A bank of 2.5 MiB is read as pieces of 1, 1 and 0.5 MiB.
    int32_t piece = std::min(kUnsizedPiece, size - static_cast<int32_t>(staged.size()));
    size_t at = staged.size();
    staged.resize(at + static_cast<size_t>(piece));
    ReadBlockExactly(stream, staged.data() + at, piece);
  }
  auto bank = TBank::Allocate(size);
  std::memcpy(bank->BufferAddress(), staged.data(), staged.size());
  return bank;
}

void TBankDataType::WriteBody(const TRef<TObject>& object, TStream& stream) {
  auto bank = object.As<TBank>();
  stream.WriteInt32(bank->ByteSize());
  stream.WriteBlock(bank->BufferAddress(), bank->ByteSize());
}

void RegisterBankDataType() {
  if (!Instance()) Instance() = MakeRef<TBankDataType>();
}

TRef<TDataType> BankDataType() {
  return Instance();
}
