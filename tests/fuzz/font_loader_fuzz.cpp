// The outline font loader over untrusted bytes. The first byte picks the size (1 to 64 pixels)
// and the style bits, the rest is the font file. The loader answers null or a font; a font's
// glyph indices stay inside its glyph count, its glyphs are alpha pixmaps of at most 4096 pixels
// a side, and its advances and kerning are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render2d/freetype_font.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void CheckGlyph(TFont& font, int32_t index) {
  TRef<TGlyph> glyph = font.GetGlyph(index);
  if (glyph == nullptr) FuzzFailure("GetGlyph answered null");
  if (!std::isfinite(glyph->AdvanceWidth())) FuzzFailure("advance is not finite");
  TRef<TPixmap> pixels = glyph->GlyphPixels().As<TPixmap>();
  int32_t x, y, w, h;
  glyph->GlyphRect(x, y, w, h);
  if (pixels == nullptr) return;
  if (pixels->format != PIXFMT_A8) FuzzFailure("glyph pixels are not alpha");
  if (pixels->width != w || pixels->height != h) FuzzFailure("glyph box and pixels differ");
  if (w < 1 || h < 1 || w > 4096 || h > 4096) FuzzFailure("glyph size outside 1 to 4096");
}

// One loader for the whole run; it is asked directly, not through the loader list.
TRef<TFreeTypeFontLoader>& Loader() {
  static TRef<TFreeTypeFontLoader> loader;
  return loader;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Loader() = MakeRef<TFreeTypeFontLoader>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const float pixels = static_cast<float>(1 + (data[0] & 63));
  const int32_t style = (data[0] >> 6) & (FONT_BOLD | FONT_ITALIC);
  TRef<TStream> stream = InputStream(data + 1, size - 1);
  TRef<TFont> font = Loader()->TryLoadFont(TRef<TObject>(stream), pixels, style);
  if (font == nullptr) return 0;
  const int32_t count = font->GlyphCount();
  if (count < 1) FuzzFailure("a font without glyphs");
  if (font->LineHeight() < 0) FuzzFailure("negative line height");
  int32_t previous = -1;
  for (int32_t code : {32, 65, 86, 79, 97, 233, 937, 8364, 65535}) {
    const int32_t index = font->GlyphIndexOf(code);
    if (index < -1 || index >= count) FuzzFailure("glyph index outside the font");
    if (index < 0) continue;
    CheckGlyph(*font, index);
    if (previous >= 0 && !std::isfinite(font->Kerning(previous, index)))
      FuzzFailure("kerning is not finite");
    previous = index;
  }
  for (int32_t index = 0; index < count && index < 8; ++index) CheckGlyph(*font, index);
  CheckGlyph(*font, count);  // out of range: an empty glyph
  return 0;
}
