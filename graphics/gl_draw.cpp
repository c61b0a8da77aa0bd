/*
 * Draws rectangles, text and pixmaps straight through immediate-mode OpenGL, each between
 * EnterPixelProjection and LeavePixelProjection. Text comes from a font texture built on first use
 * and then kept for later calls. A context must be current, since the OpenGL calls act on
 * whichever one is.
 */
#include "graphics/gl_draw.h"

#include "core/application.h"
#include "core/exceptions.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_pixel_projection.h"
#include "graphics/gl_texture.h"
#include "pixmap/pixmap_mirror.h"
#include "platform/opengl.h"

namespace {

constexpr int32_t kFontRows = 16;
constexpr int32_t kFontChars = 96;
constexpr int32_t kFontTextureWidth = 1024;
constexpr float kGlyphU = 8.0f / kFontTextureWidth;  // one character cell

GLuint fontTexture = 0;

// The font as a 1024 by 16 texture, one 8-pixel cell per character 32 to 127. Made in the
// shared context so that every context can draw with it.
GLuint FontTexture() {
  if (fontTexture != 0) return fontTexture;
  const TString name = Str("gldrawtextfont.bin");
  const uint8_t* font = EmbeddedFileData(name);
  if (font == nullptr || EmbeddedFileLength(name) < kFontRows * kFontChars) {
    throw TRuntimeException(Str("Missing embedded file gldrawtextfont.bin"));
  }
  TRef<TPixmap> pixmap = AllocPixmap(kFontTextureWidth, kFontRows, PIXFMT_RGBA8888, 4);
  pixmap->FillPixels(0);
  for (int32_t row = 0; row < kFontRows; ++row) {
    for (int32_t c = 0; c < kFontChars; ++c) {
      // The file holds row 0 of all 96 characters, then row 1, and so on, with bit 0 as the
      // leftmost pixel. For 'A' (65) c is 33, so its row 2 is byte 225 and lands at x 264 to 271.
      uint8_t bits = font[row * kFontChars + c];
      for (int32_t bit = 0; bit < 8; ++bit) {
        if ((bits >> bit) & 1) pixmap->SetPixel(c * 8 + bit, row, 0xFFFFFFFFu);
      }
    }
  }
  TRef<TGLGraphicsDriver> driver = GetGLGraphicsDriver();
  // Called in a pair: the first call enters the shared context, the second returns to the selected
  // one.
  driver->ToggleSharedContext();
  fontTexture = MakeGLTexture(pixmap, 1);
  driver->ToggleSharedContext();
  return fontTexture;
}

}  // namespace

void DrawGLRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  EnterPixelProjection();
  glBegin(GL_QUADS);
  glVertex2i(x, y);
  glVertex2i(x + width, y);
  glVertex2i(x + width, y + height);
  glVertex2i(x, y + height);
  glEnd();
  LeavePixelProjection();
}

void DrawGLText(const TString& text, int32_t x, int32_t y) {
  GLuint texture = FontTexture();
  EnterPixelProjection();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  for (char16_t c : text) {
    if (c >= 32 && c < 128) {
      float u = static_cast<float>(c - 32) * kGlyphU;
      glBegin(GL_QUADS);
      glTexCoord2f(u, 0);
      glVertex2i(x, y);
      glTexCoord2f(u + kGlyphU, 0);
      glVertex2i(x + 8, y);
      glTexCoord2f(u + kGlyphU, 1);
      glVertex2i(x + 8, y + 16);
      glTexCoord2f(u, 1);
      glVertex2i(x, y + 16);
      glEnd();
    }
    x += 8;
  }
  LeavePixelProjection();
}

void DrawGLPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) {
  EnterPixelProjection();
  // glDrawPixels puts rows bottom up from the raster position, so the pixmap is mirrored first.
  TRef<TPixmap> flipped = MirrorPixmapY(pixmap);
  if (flipped->format != PIXFMT_RGBA8888) flipped = flipped->ToFormat(PIXFMT_RGBA8888);
  GLint rowLength = 0;
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, flipped->pitch / PIXFMT_BYTES[PIXFMT_RGBA8888]);
  // A raster position outside the viewport is invalid and would drop the whole image, so it is set
  // at the corner and then moved by an empty glBitmap, whose offsets count upwards: y 10 and
  // height 20 give -30.
  glRasterPos2i(0, 0);
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(-y - flipped->height),
           nullptr);
  glDrawPixels(flipped->width, flipped->height, GL_RGBA, GL_UNSIGNED_BYTE, flipped->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  LeavePixelProjection();
}
