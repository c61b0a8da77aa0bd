#pragma once

#include "pixmap/pixmap_loader.h"

// PNG pictures of any colour type and bit depth: PIXFMT_RGBA8888 when the picture has alpha or
// a transparent colour, else PIXFMT_RGB888. Anything that is not a PNG, a damaged or truncated
// file, and a picture over 16384 pixels on a side all give null.
class TPixmapLoaderPNG : public TPixmapLoader {
 public:
  TRef<TPixmap> TryLoad(const TRef<TStream>& stream) override;
};
