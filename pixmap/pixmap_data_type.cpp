#include "pixmap/pixmap_data_type.h"

#include <cstring>
#include <limits>
#include <vector>

#include "pixmap/pixmap.h"

namespace {

TRef<TDataType>& Instance() {
  static TRef<TDataType> instance;
  return instance;
}

[[noreturn]] void Malformed(int32_t width, int32_t height, int32_t format) {
  throw TStreamFormatException(Str("Malformed pixmap record: ") + StringFromInt(width) + u"x" +
                               StringFromInt(height) + Str(" in format ") + StringFromInt(format));
}

}  // namespace

TRef<TDataType> TPixmap::GetDataType() const {
  return Instance();
}

TString TPixmapDataType::TypeId() const {
  return Str("QVX.Pixmap.TPixmap");
}

TRef<TObject> TPixmapDataType::ReadNew(TStream& stream) {
  const int32_t width = stream.ReadInt32();
  const int32_t height = stream.ReadInt32();
  const int32_t format = stream.ReadInt32();
  if (format < PIXFMT_I8 || format > PIXFMT_LUMINANCE8 || width < 0 || height < 0) {
    Malformed(width, height, format);
  }
  // Sizes are int32 throughout; a record whose aligned rows would not fit is refused before
  // anything is allocated, as is one claiming more bytes than the stream still holds.
  const int64_t rowBytes = int64_t{width} * PIXFMT_BYTES[format];
  const int64_t pitch = (rowBytes + 3) / 4 * 4;
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  if (pitch > kLimit || pitch * height > kLimit) Malformed(width, height, format);
  CheckStreamCanHold(stream, rowBytes * height);
  const auto rowSize = static_cast<int32_t>(rowBytes);

  if (stream.Position() >= 0 || rowSize == 0) {
    auto pixmap = TPixmap::Allocate(width, height, format, 4);
    for (int y = 0; y < height && rowSize > 0; ++y) {
      ReadBlockExactly(stream, pixmap->PixelAddress(0, y), rowSize);
    }
    return pixmap;
  }
  // A stream that cannot tell its length: memory grows only with the rows that really arrive.
  std::vector<uint8_t> staged;
  for (int y = 0; y < height; ++y) {
    staged.resize(staged.size() + static_cast<size_t>(rowSize));
    ReadBlockExactly(stream, staged.data() + staged.size() - rowSize, rowSize);
  }
  auto pixmap = TPixmap::Allocate(width, height, format, 4);
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixmap->PixelAddress(0, y), staged.data() + static_cast<size_t>(y) * rowSize,
                static_cast<size_t>(rowSize));
  }
  return pixmap;
}

void TPixmapDataType::WriteBody(const TRef<TObject>& object, TStream& stream) {
  const TRef<TPixmap> pixmap = object.As<TPixmap>();
  stream.WriteInt32(pixmap->width);
  stream.WriteInt32(pixmap->height);
  stream.WriteInt32(pixmap->format);
  const int32_t rowBytes = pixmap->width * PIXFMT_BYTES[pixmap->format];
  // Empty rows have nothing to write, however many there are (a record may claim billions).
  if (rowBytes == 0) return;
  for (int y = 0; y < pixmap->height; ++y) stream.WriteBlock(pixmap->PixelAddress(0, y), rowBytes);
}

void RegisterPixmapDataType() {
  if (!Instance()) Instance() = MakeRef<TPixmapDataType>();
}

TRef<TDataType> PixmapDataType() {
  return Instance();
}
