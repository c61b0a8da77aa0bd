#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/bank.h"
#include "core/bank_stream.h"

// The fuzz input copied into a bank of its own: the input buffer is read-only, and a copy of
// exactly its size lets the address sanitizer see any read past the end.
inline TRef<TBank> InputBank(const uint8_t* data, size_t size) {
  auto bank = TBank::Allocate(static_cast<int32_t>(size));
  if (size > 0) std::memcpy(bank->BufferAddress(), data, size);
  return bank;
}

inline TRef<TBankStream> InputStream(const uint8_t* data, size_t size) {
  return OpenBankStream(InputBank(data, size));
}

// A broken property of the code under test: reported like a crash, under libFuzzer and when
// inputs are replayed alike.
[[noreturn]] inline void FuzzFailure(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}
