#pragma once

#include <cstdint>

#include "core/text.h"
#include "pixmap/pixmap.h"

// Drawing in window pixels (top-left origin) in the current colour and state, for code that
// draws without the 2D layer.

void DrawGLRect(int32_t x, int32_t y, int32_t width, int32_t height);
// Text in the built-in 8 by 16 font; each character advances 8 pixels, and those outside the
// codes 32 to 127 draw nothing.
void DrawGLText(const TString& text, int32_t x, int32_t y);
// The pixmap with its top-left corner at (x, y), even when that point lies outside the viewport.
void DrawGLPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y);
