#pragma once

#include "core/data.h"

// Saves and restores images in object streams: size, flags, mask colour, handle, then one
// object per frame, its pixmap or null. Driver frames are not saved.
class TImageDataType : public TDataType {
 public:
  TString TypeId() const override;  // "qvx.vell2d.TImage"
  // Malformed records (negative sizes or frame count, more frames than the stream can hold)
  // throw a TStreamFormatException.
  TRef<TObject> ReadNew(TStream& stream) override;
  void WriteBody(const TRef<TObject>& object, TStream& stream) override;
};

// Creates and registers the one instance; run by the image module at start-up.
void RegisterImageDataType();
