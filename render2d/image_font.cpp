/*
 * Turns font glyphs into images and draws text with them, one picture per glyph. A font either
 * wraps a loaded source font, whose glyphs are converted on first request and kept, or holds the
 * built-in glyphs, all made up front from an embedded bitmap. RenderText maps each code to an
 * index, fetches the glyph and moves a pen. The embedded file must be registered before the
 * built-in font is first asked for.
 */
#include "render2d/image_font.h"

#include "core/application.h"
#include "core/exceptions.h"
#include "core/warning.h"
#include "render2d/vell2d_driver.h"

namespace {

constexpr int32_t kBuiltInGlyphs = 96;
constexpr int32_t kFirstCode = 32;
constexpr int32_t kCellWidth = 8;
constexpr int32_t kCellHeight = 16;
// One byte per glyph row: 96 glyphs of 16 rows take 1536 bytes.
constexpr int32_t kResourceBytes = kBuiltInGlyphs * kCellHeight;

}  // namespace

TRef<TImage> TImageGlyph::GlyphImage() {
  return Image;
}

float TImageGlyph::AdvanceWidth() {
  return Advance;
}

void TImageGlyph::GlyphRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = OffsetX;
  y = OffsetY;
  width = Width;
  height = Height;
}

int32_t TImageFont::StyleFlags() {
  return SourceFont == nullptr ? 0 : SourceFont->StyleFlags();
}

int32_t TImageFont::LineHeight() {
  return SourceFont == nullptr ? kCellHeight : SourceFont->LineHeight();
}

int32_t TImageFont::GlyphCount() {
  return static_cast<int32_t>(Glyphs.size());
}

int32_t TImageFont::GlyphIndexOf(int32_t code) {
  if (SourceFont != nullptr) return SourceFont->GlyphIndexOf(code);
  // Codes 32 to 127 map to 0 to 95, so 65 gives 33, while 128 is already outside.
  if (code < kFirstCode || code >= kFirstCode + kBuiltInGlyphs) return -1;
  return code - kFirstCode;
}

TRef<TImageGlyph> TImageFont::GetGlyph(int32_t index) {
  if (index < 0 || index >= GlyphCount()) {
    throw TRuntimeException(Str("Glyph index out of range: ") + StringFromInt(index));
  }
  TRef<TImageGlyph>& slot = Glyphs[static_cast<size_t>(index)];
  if (slot != nullptr) return slot;
  // A built-in font does not get this far, since BuiltInFont fills every slot.
  TRef<TGlyph> source = SourceFont->GetGlyph(index);
  auto glyph = MakeRef<TImageGlyph>();
  glyph->Advance = source->AdvanceWidth();
  source->GlyphRect(glyph->OffsetX, glyph->OffsetY, glyph->Width, glyph->Height);
  if (TRef<TPixmap> pixels = source->GlyphPixels().As<TPixmap>()) {
    glyph->Image = TImage::FromSource(pixels->Duplicate(), ImageFlags, 0, 0, 0);
  }
  // Stored last, so a conversion that throws leaves the slot empty and the next call tries again.
  slot = glyph;
  return slot;
}

float TImageFont::Kerning(int32_t left, int32_t right) {
  return SourceFont == nullptr ? 0.0f : SourceFont->Kerning(left, right);
}

// The matrix values only place the glyphs; their shape comes from the driver's current matrix, so
// the two must agree. With xx 2 and yx 0, an advance of 8 moves the pen 16 pixels right.
void TImageFont::RenderText(const TString& text, float x, float y, float xx, float xy, float yx,
                            float yy) {
  int32_t previous = -1;
  for (const char16_t code : text) {
    const int32_t index = GlyphIndexOf(code);
    // previous is left alone, so kerning applies between the glyphs on either side of a skipped
    // code.
    if (index < 0) continue;
    if (previous >= 0) {
      const float kern = Kerning(previous, index);
      x += kern * xx;
      y += kern * yx;
    }
    previous = index;
    TRef<TImageGlyph> glyph = GetGlyph(index);
    if (glyph->Image != nullptr) {
      if (TRef<TImageFrame> frame = glyph->Image->ResolveFrame(0)) {
        const auto ox = static_cast<float>(glyph->OffsetX);
        const auto oy = static_cast<float>(glyph->OffsetY);
        frame->RenderFrame(0.0f, 0.0f, static_cast<float>(glyph->Image->Width),
                           static_cast<float>(glyph->Image->Height), x + ox * xx + oy * xy,
                           y + ox * yx + oy * yy);
      }
    }
    // Done outside the image test: a glyph without a picture still moves the pen.
    x += glyph->Advance * xx;
    y += glyph->Advance * yx;
  }
}

TRef<TImageFont> TImageFont::FromFontFile(const TRef<TObject>& url, float size, int32_t style) {
  TRef<TFont> font = LoadFontThroughLoaders(url, size, style);
  if (font == nullptr) {
    // Opened again only to tell a URL that does not open from a file that is no usable font.
    TRef<TStream> probe = OpenForReading(url);
    if (probe) probe->CloseIO();
    WarnLoadFailed("font", url,
                   probe ? "not a font the loaders read, or a damaged one" : WhyUrlDidNotOpen(url));
    return nullptr;
  }
  auto imageFont = MakeRef<TImageFont>();
  imageFont->SourceFont = font;
  const int32_t count = font->GlyphCount();
  imageFont->Glyphs.resize(count > 0 ? static_cast<size_t>(count) : 0);
  imageFont->ImageFlags = (style & FONT_SMOOTH) != 0 ? IMAGE_SMOOTH | IMAGE_MIPCHAIN : 0;
  return imageFont;
}

TRef<TImageFont> TImageFont::BuiltInFont() {
  const TString name = Str("quorvfont.bin");
  const uint8_t* bytes = EmbeddedFileData(name);
  if (bytes == nullptr || EmbeddedFileLength(name) < kResourceBytes) {
    throw TRuntimeException(Str("Built-in font resource missing: quorvfont.bin"));
  }
  auto font = MakeRef<TImageFont>();
  font->Glyphs.resize(kBuiltInGlyphs);
  TRef<TPixmap> sheet =
      TPixmap::Allocate(kCellWidth * kBuiltInGlyphs, kCellHeight, PIXFMT_RGBA8888, 4);
  for (int32_t r = 0; r < kCellHeight; ++r) {
    for (int32_t c = 0; c < kBuiltInGlyphs; ++c) {
      // The file stores row 0 of all glyphs, then row 1, and so on, with the lowest bit as the
      // leftmost pixel. For code 65, c is 33: row 2 is byte 225 and fills sheet columns 264 to
      // 271.
      const uint8_t row = bytes[kBuiltInGlyphs * r + c];
      for (int32_t k = 0; k < kCellWidth; ++k) {
        sheet->SetPixel(kCellWidth * c + k, r, (row >> k & 1) != 0 ? 0xFFFFFFFFu : 0u);
      }
    }
  }
  for (int32_t c = 0; c < kBuiltInGlyphs; ++c) {
    auto glyph = MakeRef<TImageGlyph>();
    glyph->Advance = static_cast<float>(kCellWidth);
    glyph->Width = kCellWidth;
    glyph->Height = kCellHeight;
    glyph->Image = TImage::FromSource(
        sheet->SubWindow(kCellWidth * c, 0, kCellWidth, kCellHeight)->Duplicate(), 0, 0, 0, 0);
    font->Glyphs[static_cast<size_t>(c)] = glyph;
  }
  return font;
}

TRef<TImageFont> DefaultImageFont() {
  // Never deleted, so no destructor runs at exit. If BuiltInFont throws, the static stays unset
  // and the next call tries again.
  static TRef<TImageFont>* font = new TRef<TImageFont>(TImageFont::BuiltInFont());
  return *font;
}
