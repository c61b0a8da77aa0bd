#pragma once

#include <cstdint>

#include "render2d/image_font.h"

// Text on the current 2D graphics with its font. They need a current context.

// Null selects the default font.
void SetDrawFont(const TRef<TImageFont>& font);
TRef<TImageFont> GetDrawFont();
// A font through the font loaders, not selected; null when none can load it.
TRef<TImageFont> OpenFontFile(const TRef<TObject>& url, float size, int32_t style);
TRef<TImageFont> OpenFontFile(const TString& url, float size, int32_t style);
// The text with the drawing handle on (x, y) plus the origin, scaled and rotated like any
// shape. Characters without a glyph are skipped, and nothing is drawn for line breaks.
void DrawString(const TString& text, float x, float y);
// Unscaled width in pixels: the sum of the glyphs' advances and the kerning between them.
int32_t StringWidth(const TString& text);
// The font's line height; the text itself is not looked at.
int32_t StringHeight(const TString& text);
