/*
 * Offers the bank operations as plain functions. Each one forwards its arguments unchanged to the
 * TBank method behind it and returns that method's result, so overrides of the virtual methods
 * apply here too, and the rules on offsets and sizes are those of the class. Functions that take a
 * bank need one that is not null.
 */
#include "core/bank.h"

TRef<TBank> AllocBank(int32_t size) {
  return TBank::Allocate(size);
}
TRef<TBank> WrapBankMemory(void* buffer, int32_t size) {
  return TBank::WrapMemory(buffer, size);
}
// The result is null when the URL does not open, so test it before handing it to the functions
// below.
TRef<TBank> LoadBankFrom(const TRef<TObject>& url) {
  return TBank::LoadFrom(url);
}
TRef<TBank> LoadBankFrom(const TString& url) {
  return TBank::LoadFrom(url);
}
uint8_t* BufferAddress(const TRef<TBank>& bank) {
  return bank->BufferAddress();
}
uint8_t* LockBuffer(const TRef<TBank>& bank) {
  return bank->LockBuffer();
}
void UnlockBuffer(const TRef<TBank>& bank) {
  bank->UnlockBuffer();
}
int32_t ByteSize(const TRef<TBank>& bank) {
  return bank->ByteSize();
}
// Gives -1 for a wrapped bank until SetSize has moved it into memory of its own.
int32_t ByteCapacity(const TRef<TBank>& bank) {
  return bank->ByteCapacity();
}
// Growing can move the bytes to a new block, so fetch BufferAddress again afterwards.
void SetSize(const TRef<TBank>& bank, int32_t newSize) {
  bank->SetSize(newSize);
}
int32_t FillFromStream(const TRef<TBank>& bank, const TRef<TStream>& stream, int32_t offset,
                       int32_t count) {
  return bank->FillFromStream(stream, offset, count);
}
int32_t SendToStream(const TRef<TBank>& bank, const TRef<TStream>& stream, int32_t offset,
                     int32_t count) {
  return bank->SendToStream(stream, offset, count);
}
// The result is 0 to 255, unlike GetInt32, where four bytes of 0xFF give -1.
int32_t GetUInt8(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetUInt8(offset);
}
void SetUInt8(const TRef<TBank>& bank, int32_t offset, int32_t value) {
  bank->SetUInt8(offset, value);
}
int32_t GetUInt16(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetUInt16(offset);
}
// Only the low 16 bits are stored: 65537 reads back as 1.
void SetUInt16(const TRef<TBank>& bank, int32_t offset, int32_t value) {
  bank->SetUInt16(offset, value);
}
int32_t GetInt32(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetInt32(offset);
}
void SetInt32(const TRef<TBank>& bank, int32_t offset, int32_t value) {
  bank->SetInt32(offset, value);
}
int64_t GetInt64(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetInt64(offset);
}
void SetInt64(const TRef<TBank>& bank, int32_t offset, int64_t value) {
  bank->SetInt64(offset, value);
}
float GetFloat32(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetFloat32(offset);
}
void SetFloat32(const TRef<TBank>& bank, int32_t offset, float value) {
  bank->SetFloat32(offset, value);
}
double GetFloat64(const TRef<TBank>& bank, int32_t offset) {
  return bank->GetFloat64(offset);
}
void SetFloat64(const TRef<TBank>& bank, int32_t offset, double value) {
  bank->SetFloat64(offset, value);
}
int SaveTo(const TRef<TBank>& bank, const TRef<TObject>& url) {
  return bank->SaveTo(url);
}
int SaveTo(const TRef<TBank>& bank, const TString& url) {
  return bank->SaveTo(url);
}
