// Object streams read from untrusted bytes, with every data type that registers without a
// display: banks, lists, pixmaps and images. Whatever decodes is saved again and read back,
// and saving that must give the same bytes, so the objects that come out of a damaged stream
// are sound ones.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data_stream.h"
#include "core/modules.h"
#include "pixmap/modules.h"
#include "platform/window_system.h"
#include "render2d/modules.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Objects until the stream ends or an engine error stops the decoding.
std::vector<TRef<TObject>> DecodeAll(const TRef<TStream>& stream) {
  auto objects = TDataStream::FromStream(stream);
  std::vector<TRef<TObject>> decoded;
  try {
    while (!objects->AtEnd()) decoded.push_back(objects->DecodeObject());
  } catch (const TObject&) {
    // Damaged input is refused with an engine error; what decoded before it is kept.
  }
  return decoded;
}

TRef<TBank> EncodeAll(const std::vector<TRef<TObject>>& decoded) {
  auto bank = TBank::Allocate(0);
  auto objects = TDataStream::FromStream(OpenBankStream(bank));
  for (const TRef<TObject>& object : decoded) objects->EncodeObject(object);
  return bank;
}

bool SameBytes(const TRef<TBank>& a, const TRef<TBank>& b) {
  if (a->ByteSize() != b->ByteSize()) return false;
  for (int32_t i = 0; i < a->ByteSize(); ++i) {
    if (a->BufferAddress()[i] != b->BufferAddress()[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The image module brings the system and graphics modules along; nothing may reach a display.
  UseHeadlessWindowSystem();
  InitBankStreamModule();
  InitListModule();
  InitPixmapModule();
  InitImageModule();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TRef<TObject>> decoded = DecodeAll(InputStream(data, size));
  const TRef<TBank> saved = EncodeAll(decoded);
  const std::vector<TRef<TObject>> again = DecodeAll(OpenBankStream(saved));
  if (again.size() != decoded.size()) FuzzFailure("saved objects do not read back");
  if (!SameBytes(EncodeAll(again), saved)) FuzzFailure("objects read back save differently");
  return 0;
}
