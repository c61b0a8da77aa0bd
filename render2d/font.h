#pragma once

#include <cstdint>

#include "core/object.h"
#include "pixmap/pixmap.h"

// Font style bits. The image fonts act on FONT_SMOOTH: smooth, mip-mapped glyph images. The
// outline font loader makes bold and slanted faces from FONT_BOLD and FONT_ITALIC.
constexpr int32_t FONT_BOLD = 1;
constexpr int32_t FONT_ITALIC = 2;
constexpr int32_t FONT_SMOOTH = 4;

// One glyph of a loaded font.
class TGlyph : public TObject {
 public:
  // The glyph's pixels (a TPixmap) or null.
  virtual TRef<TObject> GlyphPixels() = 0;
  // Horizontal pen advance in pixels.
  virtual float AdvanceWidth() = 0;
  // The glyph box relative to the pen position, y downwards.
  virtual void GlyphRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
};

// A font produced by a font loader.
class TFont : public TObject {
 public:
  virtual int32_t StyleFlags() = 0;
  virtual int32_t LineHeight() = 0;
  virtual int32_t GlyphCount() = 0;
  // -1 when the font has no glyph for the character code.
  virtual int32_t GlyphIndexOf(int32_t code) = 0;
  virtual TRef<TGlyph> GetGlyph(int32_t index) = 0;
  // Pixels added to the pen advance between the glyphs of indices left and right (negative
  // brings them closer). 0 for fonts without kerning.
  virtual float Kerning(int32_t left, int32_t right);
};

// A decoder of one font format, entered in the process-wide loader list with
// RegisterFontLoader. The engine registers none of its own.
class TFontLoader : public TObject {
 public:
  // Null when the URL is not a font this loader reads.
  virtual TRef<TFont> TryLoadFont(const TRef<TObject>& url, float size, int32_t style) = 0;

  TRef<TFontLoader> next;  // the loader registered before this one
};

// Enters the loader at the head of the list; one already in the list stays where it is.
void RegisterFontLoader(const TRef<TFontLoader>& loader);
// The first font a loader gives, asking the most recently registered first; null when every
// loader declines or there is none.
TRef<TFont> LoadFontThroughLoaders(const TRef<TObject>& url, float size, int32_t style);
