#pragma once

#include "pixmap/pixmap.h"

// Mirrored copies in the source's format, rows aligned to 4 bytes.
TRef<TPixmap> MirrorPixmapX(const TRef<TPixmap>& pixmap);  // left to right
TRef<TPixmap> MirrorPixmapY(const TRef<TPixmap>& pixmap);  // top to bottom
