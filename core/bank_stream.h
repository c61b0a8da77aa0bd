#pragma once

#include <cstdint>

#include "core/bank.h"
#include "core/stream.h"

// A seekable stream over a bank. Writing past the end grows the bank; closing leaves the bank
// as it is. The stream keeps its bank alive.
class TBankStream : public TStream {
 public:
  int AtEnd() override;
  int32_t Position() override { return position_; }
  int32_t Length() override;
  // Clamped to 0 and the bank's size.
  int32_t SeekTo(int32_t pos) override;
  void FlushWrites() override {}
  void CloseIO() override {}
  int32_t ReadSome(void* buf, int32_t count) override;
  int32_t WriteSome(const void* buf, int32_t count) override;

  const TRef<TBank>& Bank() const { return bank_; }
  static TRef<TBankStream> FromBank(const TRef<TBank>& bank);

 private:
  int32_t position_ = 0;
  TRef<TBank> bank_;
};

// A bank stream over the bank, or over a new empty bank when bank is null.
TRef<TBankStream> OpenBankStream(const TRef<TBank>& bank);

// Opens a bank stream for any TBank given as a URL, whatever the protocol and flags.
class TBankStreamFactory : public TStreamFactory {
 public:
  TRef<TStream> TryOpen(const TRef<TObject>& url, const TString& protocol, const TString& path,
                        int readable, int writeable) override;
};
