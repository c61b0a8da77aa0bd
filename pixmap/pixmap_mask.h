#pragma once

#include "pixmap/pixmap.h"

// Colour keying: an RGBA8888 copy in which pixels of exactly the key colour (r, g, b, 0 to 255;
// alpha not compared) become transparent, taking the average colour of their non-key
// neighbours so that filtering at the edges does not bleed the key in. Every other pixel becomes
// opaque.
TRef<TPixmap> MaskPixmapColour(const TRef<TPixmap>& pixmap, int r, int g, int b);
