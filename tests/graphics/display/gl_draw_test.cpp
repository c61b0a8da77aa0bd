/*
 * Draws text, rectangles, pixmaps and textures through the GL helpers in a 96 by 40 context and
 * compares the result with values worked out on the CPU. The fixture opens the context, clears it
 * to blue and makes white the current colour before a test runs, then closes it afterwards. Tests
 * that draw paint what they expect onto a blue pixmap, read the frame buffer back and compare the
 * two. The size and texture tests query GL state and texels instead.
 */
#include "graphics/gl_draw.h"

#include <gtest/gtest.h>

#include "core/application.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_texture.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/opengl.h"
#include "tests/pixmap/pixmap_compare.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 40;
// Colours are packed as alpha, red, green, blue from the top byte down. This one must match the
// clear colour in SetUp, or pixels that no test touched would count as differences.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class GLDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGLGraphicsModule();
    // A failed assertion leaves SetUp here, so the GL calls below never run without a context.
    ASSERT_FALSE(OpenGLGraphics(kWidth, kHeight, 0, 0, 0) == nullptr);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
  }
  void TearDown() override { CloseGraphics(); }

  // The back buffer, top row first.
  static TRef<TPixmap> ReadBack() {
    TRef<TPixmap> bottomUp = AllocPixmap(kWidth, kHeight, PIXFMT_RGBA8888, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL counts rows from the bottom, so the first row stored is the lowest one. The loop below
    // turns them over: row 0 of the result comes from row 39 of the read.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp->pixels);
    TRef<TPixmap> topDown = AllocPixmap(kWidth, kHeight, PIXFMT_RGBA8888, 4);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        topDown->SetPixel(x, y, bottomUp->GetPixel(x, kHeight - 1 - y));
      }
    }
    return topDown;
  }

  static TRef<TPixmap> Filled(uint32_t argb) {
    TRef<TPixmap> p = AllocPixmap(kWidth, kHeight, PIXFMT_RGBA8888, 4);
    p->FillPixels(argb);
    return p;
  }
};

TEST_F(GLDrawing, TextDrawsTheFontsPixelsAndAdvancesEightForEveryCharacter) {
  GLdouble before[16], after[16];
  glMatrixMode(GL_MODELVIEW);
  // The matrix is moved on purpose. The text is still expected at (5, 12), so DrawGLText must
  // ignore the caller's model-view matrix and also leave its 16 entries unchanged.
  glTranslated(3, 4, 0);
  glGetDoublev(GL_MODELVIEW_MATRIX, before);

  // Codes 200 and 31 lie outside 32 to 127 and draw nothing, but they take up a cell: 'g' at index
  // 2 starts at x = 5 + 2 * 8 = 21.
  const TString text = TString(u"A") + char16_t(200) + u"g" + char16_t(31) + u"~";
  DrawGLText(text, 5, 12);

  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "model-view entry " << i;

  const uint8_t* font = EmbeddedFileData(Str("gldrawtextfont.bin"));
  ASSERT_NE(font, nullptr);
  TRef<TPixmap> expected = Filled(kBlue);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 32 || c >= 128) continue;  // nothing drawn, but the pen still moves on
    for (int row = 0; row < 16; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // A font row holds 96 bytes, one per code from 32 to 127, so the bytes of one glyph lie 96
        // apart. For 'A' (65) the column is 33, and its row 2 is byte 2 * 96 + 33 = 225. The
        // lowest bit is the leftmost pixel.
        bool ink = (font[row * 96 + (c - 32)] >> bit) & 1;
        // Clear bits are expected black, not blue: a glyph overwrites its whole 8 by 16 cell.
        expected->SetPixel(5 + static_cast<int>(i) * 8 + bit, 12 + row, ink ? kWhite : kBlack);
      }
    }
  }
  EXPECT_TRUE(SamePixels(ReadBack(), expected, "gl-draw-text"));
}

TEST_F(GLDrawing, RectCoversExactlyItsPixels) {
  glColor4f(1, 0, 0, 1);
  DrawGLRect(10, 20, 5, 3);
  TRef<TPixmap> expected = Filled(kBlue);
  for (int y = 20; y < 23; ++y) {
    for (int x = 10; x < 15; ++x) expected->SetPixel(x, y, 0xFFFF0000u);
  }
  EXPECT_TRUE(SamePixels(ReadBack(), expected, "gl-draw-rect"));
}

TEST_F(GLDrawing, PixmapLandsWithItsTopLeftAtThePointEvenOutsideTheViewport) {
  TRef<TPixmap> image = PixmapFromRGBA(3, 2, PIXFMT_BGRA8888,
                                       {255, 0,   0, 255, 0, 255, 0,   255, 0,   0,   255, 255,  //
                                        255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255});
  DrawGLPixmap(image, 7, 5);
  // Starts one pixel outside the top-left corner. GL drops an image entirely when its raster
  // position is set outside the view, whereas here the visible part must survive: source pixels
  // (1, 1) and (2, 1) land on (0, 0) and (1, 0).
  DrawGLPixmap(image, -1, -1);
  TRef<TPixmap> expected = Filled(kBlue);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      expected->SetPixel(7 + x, 5 + y, image->GetPixel(x, y));
      if (x >= 1 && y >= 1) expected->SetPixel(x - 1, y - 1, image->GetPixel(x, y));
    }
  }
  EXPECT_TRUE(SamePixels(ReadBack(), expected, "gl-draw-pixmap"));
}

TEST_F(GLDrawing, FitTextureSizeRaisesToPowersOfTwo) {
  int32_t w = 800, h = 600;
  FitTextureSize(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 1024);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // Height 3 is first raised to 4. Bringing the width down to the limit takes two halvings, which
  // also take the height from 4 to 2 to 1.
  w = largest * 4;
  h = 3;
  FitTextureSize(w, h);
  EXPECT_EQ(w, largest) << "both sizes halve until the driver accepts them";
  EXPECT_EQ(h, 1);
}

TEST_F(GLDrawing, TextureKeepsTheBindingAndRowLengthAndBuildsEveryMipLevel) {
  GLuint other = 0;
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);
  // A row length of 7 does not fit the 2 pixel wide image, so an upload that used it would read
  // the wrong texels, and one that reset it without restoring it would fail the check below.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);

  TRef<TPixmap> image = PixmapFromRGBA(2, 2, PIXFMT_BGRA8888,
                                       {255, 0, 0, 255, 0, 255, 0, 255,  //
                                        0, 0, 255, 255, 255, 255, 255, 128});
  GLuint texture = MakeGLTexture(image, 1);
  GLint bound = 0, rowLength = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  EXPECT_EQ(static_cast<GLuint>(bound), other);
  EXPECT_EQ(rowLength, 7);

  glBindTexture(GL_TEXTURE_2D, texture);
  uint8_t texels[16] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  const uint8_t expectedTexels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 128};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(texels[i], expectedTexels[i]) << "byte " << i;
  GLint levelWidth = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelWidth);
  EXPECT_EQ(levelWidth, 1);

  TRef<TPixmap> odd =
      PixmapFromRGBA(3, 1, PIXFMT_RGBA8888, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  GLuint scaled = MakeGLTexture(odd, 0);
  glBindTexture(GL_TEXTURE_2D, scaled);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 1);
  // GL reports width 0 for a level that was never specified, which is how the test sees that the
  // second argument 0 built level 0 alone.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 0) << "no mip levels asked for";
}

}  // namespace
