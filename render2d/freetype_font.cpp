#include "render2d/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstring>
#include <vector>

#include "core/stream.h"
#include "core/text.h"

namespace {

// Font files are read whole into memory; a larger one is refused before it is read.
constexpr int64_t kMaxFileBytes = int64_t{256} << 20;
constexpr float kMaxSize = 2048.0f;
// A glyph box larger than this on a side (a damaged outline) gets no pixels.
constexpr int kMaxGlyphSide = 4096;

// The stream's bytes, at most kMaxFileBytes; false when the URL does not open, reading fails
// or the file is larger.
bool ReadWholeUrl(const TRef<TObject>& url, std::vector<uint8_t>& bytes) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) return false;
  bool ok = true;
  try {
    const int32_t length = stream->Length();
    if (stream->Position() >= 0 && length > 0) bytes.reserve(static_cast<size_t>(length));
    uint8_t chunk[65536];
    while (!stream->AtEnd()) {
      const int32_t n = stream->ReadSome(chunk, sizeof chunk);
      if (n <= 0) break;
      if (static_cast<int64_t>(bytes.size()) + n > kMaxFileBytes) {
        ok = false;
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  } catch (const TStreamException&) {
    ok = false;
  }
  stream->CloseIO();
  return ok;
}

// A glyph rendered once: coverage in alpha, its box relative to the pen at the top of the line.
class TFreeTypeGlyph : public TGlyph {
 public:
  TRef<TObject> GlyphPixels() override { return TRef<TObject>(pixels); }
  float AdvanceWidth() override { return advance; }
  void GlyphRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override {
    x = left;
    y = top;
    width = pixels ? pixels->width : 0;
    height = pixels ? pixels->height : 0;
  }

  TRef<TPixmap> pixels;
  float advance = 0.0f;
  int32_t left = 0;
  int32_t top = 0;
};

// Owns the FreeType library instance, the face and the file bytes the face reads from. Each
// font has its own library instance, so fonts share no FreeType state.
class TFreeTypeFont : public TFont {
 public:
  ~TFreeTypeFont() override {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  // False when FreeType cannot read the font or size it.
  bool Open(std::vector<uint8_t> bytes, float size, int32_t style) {
    bytes_ = std::move(bytes);
    style_ = style;
    if (FT_Init_FreeType(&library_) != 0) return false;
    const FT_Error error =
        FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_);
    if (error != 0) {
      face_ = nullptr;
      return false;
    }
    if (face_->num_glyphs <= 0) return false;
    if (FT_IS_SCALABLE(face_)) {
      if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72) !=
          0) {
        return false;
      }
    } else if (face_->num_fixed_sizes > 0) {
      // A bitmap font: the strike nearest the size asked for.
      int best = 0;
      for (int i = 1; i < face_->num_fixed_sizes; ++i) {
        if (std::fabs(static_cast<float>(face_->available_sizes[i].y_ppem) / 64.0f - size) <
            std::fabs(static_cast<float>(face_->available_sizes[best].y_ppem) / 64.0f - size)) {
          best = i;
        }
      }
      if (FT_Select_Size(face_, best) != 0) return false;
    } else {
      return false;
    }
    const FT_Size_Metrics& metrics = face_->size->metrics;
    ascender_ = static_cast<int32_t>((metrics.ascender + 32) >> 6);
    lineHeight_ = static_cast<int32_t>((metrics.height + 63) >> 6);
    if (lineHeight_ <= 0) lineHeight_ = static_cast<int32_t>(std::ceil(size));
    return true;
  }

  int32_t StyleFlags() override { return style_; }
  int32_t LineHeight() override { return lineHeight_; }
  int32_t GlyphCount() override { return static_cast<int32_t>(face_->num_glyphs); }

  int32_t GlyphIndexOf(int32_t code) override {
    if (code < 0) return -1;
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
    return index == 0 || index >= static_cast<FT_UInt>(GlyphCount()) ? -1
                                                                     : static_cast<int32_t>(index);
  }

  TRef<TGlyph> GetGlyph(int32_t index) override {
    auto glyph = MakeRef<TFreeTypeGlyph>();
    if (index < 0 || index >= GlyphCount()) return glyph;
    if (FT_Load_Glyph(face_, static_cast<FT_UInt>(index), FT_LOAD_DEFAULT) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    if ((style_ & FONT_ITALIC) != 0) FT_GlyphSlot_Oblique(slot);
    if ((style_ & FONT_BOLD) != 0) FT_GlyphSlot_Embolden(slot);
    glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (!std::isfinite(glyph->advance) || std::fabs(glyph->advance) > 1e6f) glyph->advance = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // A damaged outline can span millions of pixels; refuse it before FreeType fills a bitmap
      // that size.
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      if ((box.xMax - box.xMin) / 64 > kMaxGlyphSide || (box.yMax - box.yMin) / 64 > kMaxGlyphSide)
        return glyph;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    if (width <= 0 || height <= 0 || width > kMaxGlyphSide || height > kMaxGlyphSide) {
      return glyph;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      return glyph;
    }
    TRef<TPixmap> pixels = TPixmap::Allocate(width, height, PIXFMT_A8, 4);
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
    for (int y = 0; y < height; ++y) {
      // A negative pitch means the rows are stored bottom row first.
      const uint8_t* row = bitmap.pitch >= 0
                               ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                               : bitmap.buffer + static_cast<ptrdiff_t>(height - 1 - y) *
                                                     -static_cast<ptrdiff_t>(bitmap.pitch);
      uint8_t* out = pixels->PixelAddress(0, y);
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (int x = 0; x < width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
      } else if (levels == 255) {
        std::memcpy(out, row, static_cast<size_t>(width));
      } else {
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(row[x] * 255 / levels);
      }
    }
    glyph->pixels = pixels;
    glyph->left = slot->bitmap_left;
    glyph->top = ascender_ - slot->bitmap_top;
    return glyph;
  }

  float Kerning(int32_t left, int32_t right) override {
    if (!FT_HAS_KERNING(face_) || left < 0 || right < 0) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face_, static_cast<FT_UInt>(left), static_cast<FT_UInt>(right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
      return 0.0f;
    }
    const float kern = static_cast<float>(delta.x) / 64.0f;
    return std::isfinite(kern) && std::fabs(kern) < 1e6f ? kern : 0.0f;
  }

 private:
  std::vector<uint8_t> bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int32_t style_ = 0;
  int32_t ascender_ = 0;
  int32_t lineHeight_ = 0;
};

}  // namespace

TRef<TFont> TFreeTypeFontLoader::TryLoadFont(const TRef<TObject>& url, float size, int32_t style) {
  if (!(size >= 1.0f && size <= kMaxSize)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadWholeUrl(url, bytes)) return nullptr;
  auto font = MakeRef<TFreeTypeFont>();
  if (!font->Open(std::move(bytes), size, style)) return nullptr;
  return font;
}
