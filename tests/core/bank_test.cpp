/*
 * Pins down how banks, which are growable byte buffers, behave on their own and under a stream.
 * The first tests work on a bank directly: typed access, growth, wrapped memory, locks and
 * copying. The later ones put a stream over a bank and check that reads and writes act on the
 * bank's own bytes, then pass whole banks through URLs, files and object files. The tests that
 * open a bank as a URL or an object file call InitBankStreamModule first.
 */
#include "core/bank.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/bank_stream.h"
#include "core/data_stream.h"
#include "core/exceptions.h"
#include "core/modules.h"

namespace {

std::string Bytes(const TRef<TBank>& bank) {
  return std::string(reinterpret_cast<const char*>(bank->BufferAddress()),
                     static_cast<size_t>(bank->ByteSize()));
}

std::string TempPath(const char* name) {
  // The process id keeps test runs at the same time from sharing a file.
  return ::testing::TempDir() + "bank_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace

TEST(Bank, TypedAccessIsLittleEndian) {
  auto bank = AllocBank(32);
  // 258 is 0x0102, so byte 0 holds 2 and byte 1 holds 1.
  SetInt32(bank, 0, 258);
  EXPECT_EQ(Bytes(bank).substr(0, 4), std::string("\x02\x01\x00\x00", 4));
  EXPECT_EQ(GetUInt16(bank, 0), 258);
  EXPECT_EQ(GetUInt8(bank, 1), 1);
  SetUInt16(bank, 0, -1);
  EXPECT_EQ(GetUInt16(bank, 0), 65535);
  // Just the low byte is stored: 0x1fe becomes 0xfe.
  SetUInt8(bank, 4, 0x1fe);
  EXPECT_EQ(GetUInt8(bank, 4), 0xfe);
  // The offsets from here on are odd, so access must not depend on alignment.
  SetInt32(bank, 5, -7);
  EXPECT_EQ(GetInt32(bank, 5), -7);
  SetInt64(bank, 9, -0x123456789abLL);
  EXPECT_EQ(GetInt64(bank, 9), -0x123456789abLL);
  SetFloat32(bank, 17, 2.5f);
  EXPECT_EQ(GetFloat32(bank, 17), 2.5f);
  EXPECT_EQ(GetInt32(bank, 17), 0x40200000);
  SetFloat64(bank, 21, -1.0 / 3);
  EXPECT_EQ(GetFloat64(bank, 21), -1.0 / 3);
}

TEST(Bank, ResizingGrowsByHalfAndKeepsBytes) {
  auto bank = AllocBank(10);
  for (int i = 0; i < 10; ++i) bank->SetUInt8(i, i + 1);
  // Growth takes the larger of the size asked for and one and a half times the capacity: 10 gives
  // 15, which covers 11. Later 15 would give 22, so a request for 40 gets exactly 40. Shrinking
  // keeps the capacity.
  bank->SetSize(11);
  EXPECT_EQ(bank->ByteCapacity(), 15);
  EXPECT_EQ(bank->ByteSize(), 11);
  EXPECT_EQ(Bytes(bank).substr(0, 10), "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a");
  bank->SetSize(5);
  EXPECT_EQ(bank->ByteCapacity(), 15);
  EXPECT_EQ(bank->ByteSize(), 5);
  bank->SetSize(40);
  EXPECT_EQ(bank->ByteCapacity(), 40);
  EXPECT_EQ(Bytes(bank).substr(0, 5), "\x01\x02\x03\x04\x05");
  EXPECT_THROW(bank->SetSize(-1), TRuntimeException);
  EXPECT_THROW(AllocBank(-1), TRuntimeException);
}

TEST(Bank, WrappedMemoryMovesIntoOwnedMemoryOnResize) {
  char caller[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  auto bank = WrapBankMemory(caller, 8);
  // A capacity of -1 marks memory that belongs to the caller. Even shrinking moves the bytes into
  // the bank's own memory, so the later write of 'z' does not reach the array.
  EXPECT_EQ(bank->ByteCapacity(), -1);
  EXPECT_EQ(BufferAddress(bank), reinterpret_cast<uint8_t*>(caller));
  bank->SetSize(3);
  EXPECT_NE(BufferAddress(bank), reinterpret_cast<uint8_t*>(caller));
  EXPECT_EQ(bank->ByteCapacity(), 3);
  EXPECT_EQ(Bytes(bank), "abc");
  bank->SetUInt8(0, 'z');
  EXPECT_EQ(std::string(caller, 8), "abcdefgh");
}

TEST(Bank, LocksOnlyCount) {
  auto bank = AllocBank(4);
  EXPECT_EQ(LockBuffer(bank), BufferAddress(bank));
  LockBuffer(bank);
  UnlockBuffer(bank);
  EXPECT_EQ(bank->Locks(), 1);
}

TEST(Bank, CopyBankBytesHandlesOverlap) {
  auto bank = AllocBank(8);
  for (int i = 0; i < 8; ++i) bank->SetUInt8(i, '0' + i);
  // Five bytes move from offset 0 to offset 2 of the same bank. A plain forward loop would read
  // bytes it had already overwritten and give "01010107".
  CopyBankBytes(bank, 0, bank, 2, 5);
  EXPECT_EQ(Bytes(bank), "01012347");
  auto other = AllocBank(3);
  CopyBankBytes(bank, 5, other, 0, 3);
  EXPECT_EQ(Bytes(other), "347");
}

TEST(BankStream, AppendingGrowsCapacityByHalf) {
  auto bank = AllocBank(0);
  auto stream = OpenBankStream(bank);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 19; ++i) {
    stream->WriteUInt8(i);
    if (capacities.empty() || capacities.back() != bank->ByteCapacity())
      capacities.push_back(bank->ByteCapacity());
  }
  // Half of a small capacity rounds down to little or nothing, so the size needed decides at first
  // (1, 2, 3, 4); then 4 gives 6, 6 gives 9, 9 gives 13 and 13 gives 19.
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 3, 4, 6, 9, 13, 19}));
  EXPECT_EQ(bank->ByteSize(), 19);
  EXPECT_EQ(bank->GetUInt8(18), 18);
}

TEST(BankStream, SeekClampsAndWritesExtend) {
  auto bank = AllocBank(4);
  auto stream = TBankStream::FromBank(bank);
  EXPECT_EQ(stream->SeekTo(10), 4);
  EXPECT_EQ(stream->SeekTo(-3), 0);
  stream->SeekTo(2);
  // Two bytes fit over none of the old ones twice: writing starts at 2 and ends at 8, so the bank
  // grows from 4 to 8.
  EXPECT_EQ(stream->WriteBlock("abcdef", 6), 6);
  EXPECT_EQ(bank->ByteSize(), 8);
  EXPECT_EQ(Bytes(bank).substr(2), "abcdef");
  EXPECT_EQ(stream->Length(), 8);
  EXPECT_TRUE(stream->AtEnd());
}

TEST(BankStream, ReadsGiveZerosAtTheEnd) {
  auto bank = AllocBank(8);
  bank->SetInt32(0, 11);
  bank->SetInt32(4, -22);
  auto stream = OpenBankStream(bank);
  EXPECT_EQ(stream->ReadInt32(), 11);
  EXPECT_EQ(stream->ReadInt32(), -22);
  EXPECT_EQ(stream->ReadInt32(), 0);
  char buf[4];
  EXPECT_EQ(stream->ReadSome(buf, 4), 0);
  EXPECT_EQ(stream->ReadSome(buf, -4), 0);
}

TEST(BankStream, PositionBeyondShrunkBankReadsAndWritesNothing) {
  auto bank = AllocBank(8);
  auto stream = OpenBankStream(bank);
  stream->SeekTo(8);
  // The stream stays at position 8 while the bank now ends at 4. Writing there would leave a gap,
  // so nothing is transferred and the bank keeps its size.
  bank->SetSize(4);
  char buf[2] = {'x', 'y'};
  EXPECT_EQ(stream->ReadSome(buf, 2), 0);
  EXPECT_EQ(stream->WriteSome(buf, 2), 0);
  EXPECT_EQ(bank->ByteSize(), 4);
}

TEST(BankStream, NullBankGivesEmptyStreamAndCloseKeepsBank) {
  auto stream = OpenBankStream(nullptr);
  ASSERT_TRUE(stream->Bank());
  EXPECT_EQ(stream->Length(), 0);
  stream->WriteChars(u"hi");
  stream->CloseIO();
  EXPECT_EQ(Bytes(stream->Bank()), "hi");
}

TEST(BankStream, BankUrlOpensBankStreamWhateverTheFlags) {
  InitBankStreamModule();
  auto bank = AllocBank(2);
  for (auto [r, w] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    TRef<TStream> s = OpenUrlStream(TRef<TObject>(bank), r, w);
    ASSERT_TRUE(s.Is<TBankStream>());
    EXPECT_EQ(s.As<TBankStream>()->Bank(), bank);
  }
  EXPECT_FALSE(OpenUrlStream(TRef<TObject>(), 1, 0));
}

TEST(Bank, SaveAndLoadThroughFilesAndObjectFiles) {
  InitBankStreamModule();
  auto bank = AllocBank(300);
  for (int i = 0; i < 300; ++i) bank->SetUInt8(i, i * 3);
  std::string path = TempPath("raw");
  // SaveTo stores the bare bytes; the "data::" URL below replaces the same file with an encoded
  // object.
  EXPECT_EQ(SaveTo(bank, StringFromBytes(path)), 1);
  TRef<TBank> raw = LoadBankFrom(StringFromBytes(path));
  ASSERT_TRUE(raw);
  EXPECT_EQ(Bytes(raw), Bytes(bank));
  EXPECT_EQ(raw->ByteCapacity(), 300);

  SaveObjectFile(bank, Str("data::") + StringFromBytes(path));
  TRef<TBank> object = LoadObjectFile(Str("data::") + StringFromBytes(path)).As<TBank>();
  ASSERT_TRUE(object);
  EXPECT_EQ(Bytes(object), Bytes(bank));
  std::remove(path.c_str());

  // A path that cannot be opened is reported by the result, not by an exception.
  EXPECT_EQ(SaveTo(bank, Str("/no/such/dir/file")), 0);
  EXPECT_FALSE(LoadBankFrom(Str("/no/such/dir/file")));
}

TEST(Bank, LoadFromStreamLeavesTheStreamOpen) {
  InitBankStreamModule();
  auto source = AllocBank(3);
  auto stream = OpenBankStream(source);
  stream->WriteChars(u"xyz");
  // Loading starts at the stream's current position, so 'x' is left out.
  stream->SeekTo(1);
  TRef<TBank> copy = TBank::LoadFrom(TRef<TObject>(stream));
  EXPECT_EQ(Bytes(copy), "yz");
  stream->SeekTo(0);
  EXPECT_EQ(stream->ReadUInt8(), 'x');
}
