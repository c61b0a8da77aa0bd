#pragma once

#include "core/data.h"

// Saves and restores pixmaps on object streams, as "QVX.Pixmap.TPixmap": int32 width, height and
// format, then the rows top to bottom, each exactly width times the bytes per pixel.
class TPixmapDataType : public TDataType {
 public:
  TString TypeId() const override;
  // A new pixmap with rows aligned to 4 bytes. A record that cannot be a pixmap (unknown format,
  // negative or oversized dimensions, fewer pixel bytes than it claims) throws a
  // TStreamFormatException.
  TRef<TObject> ReadNew(TStream& stream) override;
  void WriteBody(const TRef<TObject>& object, TStream& stream) override;
};

// Creates the one instance, once, which enters it in the data-type registry.
void RegisterPixmapDataType();
TRef<TDataType> PixmapDataType();
