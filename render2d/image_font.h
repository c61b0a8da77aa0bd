#pragma once

#include <cstdint>
#include <vector>

#include "render2d/font.h"
#include "render2d/image.h"

// One glyph of an image font: its picture as an image (null for a glyph without pixels), its
// pen advance and its box relative to the pen.
class TImageGlyph : public TObject {
 public:
  virtual TRef<TImage> GlyphImage();
  virtual float AdvanceWidth();
  virtual void GlyphRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);

  TRef<TImage> Image;
  float Advance = 0.0f;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// A font whose glyphs are images, drawn as textured quads through the drawing matrix. Its
// glyphs come from a loaded font, made on first use, or from the built-in 8 by 16 font of the
// character codes 32 to 127.
class TImageFont : public TObject {
 public:
  virtual int32_t StyleFlags();
  virtual int32_t LineHeight();
  virtual int32_t GlyphCount();
  // -1 when the font has no glyph for the code.
  virtual int32_t GlyphIndexOf(int32_t code);
  // Made from the source font's glyph the first time and kept.
  virtual TRef<TImageGlyph> GetGlyph(int32_t index);
  // The source font's kerning between two glyph indices; 0 for the built-in font.
  virtual float Kerning(int32_t left, int32_t right);
  // Draws the text's glyphs from the start point (x, y) in screen pixels through the matrix;
  // the pen moves along the matrix's x axis, by each glyph's advance and the kerning between
  // neighbours. Codes without a glyph draw nothing and do not move the pen.
  virtual void RenderText(const TString& text, float x, float y, float xx, float xy, float yx,
                          float yy);

  // A font loaded through the font loaders; null when none can load it.
  static TRef<TImageFont> FromFontFile(const TRef<TObject>& url, float size, int32_t style);
  // The built-in font, from the embedded file "quorvfont.bin": white ink on transparent black.
  // Raises a runtime error when that file is not registered or is too short.
  static TRef<TImageFont> BuiltInFont();

  TRef<TFont> SourceFont;  // null for the built-in font
  std::vector<TRef<TImageGlyph>> Glyphs;
  int32_t ImageFlags = 0;  // given to glyph images
};

// The font every 2D context starts with: the built-in font, made on first use and kept for the
// life of the process.
TRef<TImageFont> DefaultImageFont();
