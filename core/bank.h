#pragma once

#include <cstdint>

#include "core/data.h"
#include "core/stream.h"

// A resizable block of bytes with little-endian typed access at byte offsets. A bank either
// owns its memory (capacity >= 0) or wraps memory its caller keeps (capacity -1), which it
// never frees. Offsets are not checked: callers keep offset plus width inside the bank.
class TBank : public TData {
 public:
  TBank() = default;
  TBank(const TBank&) = delete;
  TBank& operator=(const TBank&) = delete;
  ~TBank() override;

  TRef<TDataType> GetDataType() const override;
  virtual uint8_t* BufferAddress();
  virtual uint8_t* LockBuffer();
  virtual void UnlockBuffer();
  virtual int32_t ByteSize();
  virtual int32_t ByteCapacity();
  // Grows the owned memory by half again (at least to newSize) when newSize exceeds the
  // capacity; the first bytes are kept. Shrinking only changes the size. A negative size
  // raises a TRuntimeException.
  virtual void SetSize(int32_t newSize);
  // One ReadSome / WriteSome of count bytes at offset; returns its result.
  virtual int32_t FillFromStream(const TRef<TStream>& stream, int32_t offset, int32_t count);
  virtual int32_t SendToStream(const TRef<TStream>& stream, int32_t offset, int32_t count);

  virtual int32_t GetUInt8(int32_t offset);
  virtual void SetUInt8(int32_t offset, int32_t value);
  virtual int32_t GetUInt16(int32_t offset);
  virtual void SetUInt16(int32_t offset, int32_t value);
  virtual int32_t GetInt32(int32_t offset);
  virtual void SetInt32(int32_t offset, int32_t value);
  virtual int64_t GetInt64(int32_t offset);
  virtual void SetInt64(int32_t offset, int64_t value);
  virtual float GetFloat32(int32_t offset);
  virtual void SetFloat32(int32_t offset, float value);
  virtual double GetFloat64(int32_t offset);
  virtual void SetFloat64(int32_t offset, double value);

  // Writes the bytes to the URL; 0 when it does not open, else 1.
  virtual int SaveTo(const TRef<TObject>& url);
  int SaveTo(const TString& url);

  // The whole stream the URL opens as a new owning bank; null when it does not open.
  static TRef<TBank> LoadFrom(const TRef<TObject>& url);
  static TRef<TBank> LoadFrom(const TString& url);
  // An owning bank of size bytes whose contents are undefined until written.
  static TRef<TBank> Allocate(int32_t size);
  // A bank over caller memory; the caller keeps it alive and frees it.
  static TRef<TBank> WrapMemory(void* buffer, int32_t size);

  int32_t Locks() const { return locks_; }

 private:
  uint8_t* buffer_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t locks_ = 0;
};

// The bank data type, "QVX.Bank.TBank": an int32 size and that many bytes.
class TBankDataType : public TDataType {
 public:
  TString TypeId() const override;
  TRef<TObject> ReadNew(TStream& stream) override;
  void WriteBody(const TRef<TObject>& object, TStream& stream) override;
};

// Creates and registers the bank data type once (bank module start-up).
void RegisterBankDataType();
// The registered bank data type; null before the bank module started.
TRef<TDataType> BankDataType();

// Bank operations as free functions taking the bank first.
TRef<TBank> AllocBank(int32_t size);
TRef<TBank> WrapBankMemory(void* buffer, int32_t size);
TRef<TBank> LoadBankFrom(const TRef<TObject>& url);
TRef<TBank> LoadBankFrom(const TString& url);
uint8_t* BufferAddress(const TRef<TBank>& bank);
uint8_t* LockBuffer(const TRef<TBank>& bank);
void UnlockBuffer(const TRef<TBank>& bank);
int32_t ByteSize(const TRef<TBank>& bank);
int32_t ByteCapacity(const TRef<TBank>& bank);
void SetSize(const TRef<TBank>& bank, int32_t newSize);
int32_t FillFromStream(const TRef<TBank>& bank, const TRef<TStream>& stream, int32_t offset,
                       int32_t count);
int32_t SendToStream(const TRef<TBank>& bank, const TRef<TStream>& stream, int32_t offset,
                     int32_t count);
int32_t GetUInt8(const TRef<TBank>& bank, int32_t offset);
void SetUInt8(const TRef<TBank>& bank, int32_t offset, int32_t value);
int32_t GetUInt16(const TRef<TBank>& bank, int32_t offset);
void SetUInt16(const TRef<TBank>& bank, int32_t offset, int32_t value);
int32_t GetInt32(const TRef<TBank>& bank, int32_t offset);
void SetInt32(const TRef<TBank>& bank, int32_t offset, int32_t value);
int64_t GetInt64(const TRef<TBank>& bank, int32_t offset);
void SetInt64(const TRef<TBank>& bank, int32_t offset, int64_t value);
float GetFloat32(const TRef<TBank>& bank, int32_t offset);
void SetFloat32(const TRef<TBank>& bank, int32_t offset, float value);
double GetFloat64(const TRef<TBank>& bank, int32_t offset);
void SetFloat64(const TRef<TBank>& bank, int32_t offset, double value);
int SaveTo(const TRef<TBank>& bank, const TRef<TObject>& url);
int SaveTo(const TRef<TBank>& bank, const TString& url);

// Copies count bytes between banks; overlapping ranges copy as if through a temporary buffer.
void CopyBankBytes(const TRef<TBank>& source, int32_t sourceOffset, const TRef<TBank>& target,
                   int32_t targetOffset, int32_t count);
