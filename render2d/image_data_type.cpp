#include "render2d/image_data_type.h"

#include <limits>

#include "render2d/image.h"

namespace {

TRef<TDataType>& Instance() {
  static TRef<TDataType> instance;
  return instance;
}

[[noreturn]] void Malformed(const char* what, int32_t value) {
  throw TStreamFormatException(Str("Malformed image record: ") + Str(what) + u" " +
                               StringFromInt(value));
}

}  // namespace

TRef<TDataType> TImage::GetDataType() const {
  return Instance();
}

TString TImageDataType::TypeId() const {
  return Str("qvx.vell2d.TImage");
}

TRef<TObject> TImageDataType::ReadNew(TStream& stream) {
  auto image = MakeRef<TImage>();
  image->Width = stream.ReadInt32();
  image->Height = stream.ReadInt32();
  image->Flags = stream.ReadInt32();
  image->MaskRed = stream.ReadInt32();
  image->MaskGreen = stream.ReadInt32();
  image->MaskBlue = stream.ReadInt32();
  image->HandleX = stream.ReadFloat32();
  image->HandleY = stream.ReadFloat32();
  const int32_t count = stream.ReadInt32();
  // A frame without a pixmap gets one of this size when it is locked, so the size must make a
  // pixmap whose byte count fits in int32.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  if (image->Width < 0) Malformed("width", image->Width);
  if (image->Height < 0) Malformed("height", image->Height);
  // Divided rather than multiplied: two large sides would overflow even 64 bits.
  if (image->Height > 0 && int64_t{image->Width} * 4 > kLimit / image->Height)
    Malformed("width", image->Width);
  if (count < 0) Malformed("frame count", count);
  // Every frame takes at least its one-byte object tag.
  CheckStreamCanHold(stream, count);
  for (int32_t i = 0; i < count; ++i) {
    image->Pixmaps.push_back(stream.DecodeObject().As<TPixmap>());
  }
  image->Frames.resize(image->Pixmaps.size());
  image->FrameSeqs.assign(image->Pixmaps.size(), 0);
  return image;
}

void TImageDataType::WriteBody(const TRef<TObject>& object, TStream& stream) {
  const TRef<TImage> image = object.As<TImage>();
  stream.WriteInt32(image->Width);
  stream.WriteInt32(image->Height);
  stream.WriteInt32(image->Flags);
  stream.WriteInt32(image->MaskRed);
  stream.WriteInt32(image->MaskGreen);
  stream.WriteInt32(image->MaskBlue);
  stream.WriteFloat32(image->HandleX);
  stream.WriteFloat32(image->HandleY);
  stream.WriteInt32(static_cast<int32_t>(image->Pixmaps.size()));
  for (const TRef<TPixmap>& pixmap : image->Pixmaps) stream.EncodeObject(pixmap);
}

void RegisterImageDataType() {
  if (!Instance()) Instance() = MakeRef<TImageDataType>();
}
