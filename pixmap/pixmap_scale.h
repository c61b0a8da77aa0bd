#pragma once

#include "pixmap/pixmap.h"

// A bilinear resize in the source's format, rows aligned to 4 bytes. Samples are taken at pixel
// centres, so the same size reproduces the pixels and edges never blend with the outside.
TRef<TPixmap> ScalePixmap(const TRef<TPixmap>& pixmap, int newWidth, int newHeight);
