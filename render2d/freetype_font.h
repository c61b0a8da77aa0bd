#pragma once

#include <cstdint>

#include "render2d/font.h"

// Outline fonts (TrueType, OpenType, and the other formats FreeType reads) for OpenFontFile.
// size is the em size in pixels (1 to 2048, fractions allowed). The style bits FONT_BOLD and
// FONT_ITALIC make a bolder or slanted face from the outlines; FONT_SMOOTH is the image font's.
// Glyphs are anti-aliased coverage in the alpha of a PIXFMT_A8 pixmap (white ink), placed on
// whole pixels with the font's hinted advances and its kerning. A URL that does not open, a
// file FreeType cannot read, a size out of range or a file over 256 MiB gives null (and
// OpenFontFile warns, naming the file).
class TFreeTypeFontLoader : public TFontLoader {
 public:
  TRef<TFont> TryLoadFont(const TRef<TObject>& url, float size, int32_t style) override;
};
