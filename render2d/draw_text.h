#pragma once

#include <cstdint>

#include "render2d/image_font.h"

// Text on the current 2D graphics with its font. They need a current context.
//
// Text is drawn as images of its glyphs, so the draw colour and alpha tint it (white ink: the
// draw colour is the text's colour), and the current scale, rotation, handle and origin place
// it. Those stay set after the text is drawn, and collision tests read the scale and rotation:
// draw scaled or turned text inside a TDrawStateScope, or set them back afterwards.
// TrueType and OpenType glyphs carry their smooth edges in alpha: draw them with
// SetDrawBlend(BLEND_TRANSLUCENT) to see them smooth; the default BLEND_CUTOUT cuts each edge
// pixel at half coverage, which looks jagged.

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
