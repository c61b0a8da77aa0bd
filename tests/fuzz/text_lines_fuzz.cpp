// Text lines and whole-text loading over untrusted bytes, from a bank stream and from a stream
// without a position that hands out a few bytes per read (as a pipe does). The first input byte
// sets how many; the rest is the text. Lines must give back every byte except CR, LF and 0, in
// order; the whole text must be every byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/modules.h"
#include "core/stream.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// A stream without a position that hands out at most step bytes per read.
class TTrickleStream : public TStream {
 public:
  TTrickleStream(const uint8_t* data, size_t size, int32_t step)
      : data_(data), size_(size), step_(step) {}
  int AtEnd() override { return at_ == size_ ? 1 : 0; }
  int32_t ReadSome(void* buf, int32_t count) override {
    const size_t n = std::min(
        {static_cast<size_t>(std::max(count, 0)), size_ - at_, static_cast<size_t>(step_)});
    if (n > 0) std::memcpy(buf, data_ + at_, n);
    at_ += n;
    return static_cast<int32_t>(n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  int32_t step_;
};

TString AllLines(const TRef<TStream>& stream) {
  TString joined;
  while (!stream->AtEnd()) {
    const TString line = stream->ReadTextLine();
    for (char16_t c : line) {
      if (c == 0 || c == 10 || c == 13 || c > 255)
        FuzzFailure("a line holds CR, LF, 0 or a wide character");
    }
    joined += line;
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A bank given as a URL opens through the bank stream factory.
  InitBankStreamModule();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t step = data[0] % 16 + 1;
  ++data;
  --size;

  TString whole;
  TString kept;
  for (size_t i = 0; i < size; ++i) {
    whole += static_cast<char16_t>(data[i]);
    if (data[i] != 0 && data[i] != 10 && data[i] != 13) kept += static_cast<char16_t>(data[i]);
  }

  if (AllLines(InputStream(data, size)) != kept) FuzzFailure("bank stream lines lose or add bytes");
  if (AllLines(MakeRef<TTrickleStream>(data, size, step)) != kept)
    FuzzFailure("trickled lines lose or add bytes");
  if (LoadText(InputBank(data, size)) != whole) FuzzFailure("bank text differs from its bytes");
  if (LoadText(MakeRef<TTrickleStream>(data, size, step)) != whole)
    FuzzFailure("trickled text differs from its bytes");
  return 0;
}
