/*
 * Selects, opens, draws with and measures image fonts through the current graphics.
 */
#include "render2d/draw_text.h"

#include "render2d/vell2d_graphics.h"

namespace {

TVell2DGraphics& G(const char* call) {
  return DrawGraphicsFor(call);
}

}  // namespace

void SetDrawFont(const TRef<TImageFont>& font) {
  TVell2DGraphics& g = G("SetDrawFont");
  // Null is replaced here because the text calls below use Font without checking it.
  g.Font = font == nullptr ? DefaultImageFont() : font;
}

TRef<TImageFont> GetDrawFont() {
  return G("GetDrawFont").Font;
}

TRef<TImageFont> OpenFontFile(const TRef<TObject>& url, float size, int32_t style) {
  return TImageFont::FromFontFile(url, size, style);
}

TRef<TImageFont> OpenFontFile(const TString& url, float size, int32_t style) {
  return OpenFontFile(BoxString(url), size, style);
}

void DrawString(const TString& text, float x, float y) {
  const TVell2DGraphics& g = G("DrawString");
  const float hx = g.HandleOffsetX;
  const float hy = g.HandleOffsetY;
  // The font gets a finished pen position, so the handle offset is put through the matrix here;
  // the origin is added unscaled.
  g.Font->RenderText(text, x + g.OriginX + hx * g.MatrixXX + hy * g.MatrixXY,
                     y + g.OriginY + hx * g.MatrixYX + hy * g.MatrixYY, g.MatrixXX, g.MatrixXY,
                     g.MatrixYX, g.MatrixYY);
}

int32_t StringWidth(const TString& text) {
  TImageFont& font = *G("StringWidth").Font;
  int32_t width = 0;
  int32_t previous = -1;
  for (const char16_t code : text) {
    const int32_t index = font.GlyphIndexOf(code);
    // A skipped character leaves previous alone, so the glyphs on either side of it are kerned as
    // neighbours.
    if (index < 0) continue;
    const float kern = previous >= 0 ? font.Kerning(previous, index) : 0.0f;
    previous = index;
    // The fraction is dropped after each glyph: three advances of 7.6 without kerning give 7, 14,
    // then 21.
    width = static_cast<int32_t>(static_cast<float>(width) + kern +
                                 font.GetGlyph(index)->AdvanceWidth());
  }
  return width;
}

int32_t StringHeight(const TString& /*text*/) {
  return G("StringHeight").Font->LineHeight();
}
