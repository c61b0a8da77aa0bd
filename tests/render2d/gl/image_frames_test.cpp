/*
 * Tests how pictures become OpenGL textures and how the resulting frames draw. A typical test
 * builds a picture, has the driver make a frame of it, and then examines the recorder's log, the
 * texture itself or the pixels in the window. The driver remembers texture state between draws, so
 * the helper that reads texels back resets that state after binding a texture on its own. The last
 * test does without the fixture, because its frame has to exist before a window is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "gl_fixture.h"
#include "gl_recorder.h"
#include "platform/opengl.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_image_frame.h"

namespace {

using Strings = std::vector<std::string>;
using ImageFrames = GLDrawing;

// Every pixel different: red follows x, green follows y.
TRef<TPixmap> Gradient(int w, int h, int format = PIXFMT_RGBA8888) {
  // Painted in RGBA first and converted at the end, so the same colours are the starting point for
  // every format.
  TRef<TPixmap> picture = TPixmap::Allocate(w, h, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Red repeats after 128 columns and green after 256 rows, so pixels are unique only within
      // that area. Blue stays 0x40 and alpha 255.
      picture->SetPixel(x, y, 0xFF000000u | (x * 2 & 255) << 16 | (y * 5 & 255) << 8 | 0x40);
    }
  }
  return format == PIXFMT_RGBA8888 ? picture : picture->ToFormat(format);
}

TRef<TGLImageFrame> MakeFrame(const TRef<TPixmap>& pixmap, int32_t flags = 0) {
  return GLVell2DDriver()->MakeImageFrame(pixmap, flags).As<TGLImageFrame>();
}

// The level-0 texels of the frame's texture. Binds the texture in the drawing context, so the
// driver's caches are reset afterwards.
TRef<TPixmap> TextureTexels(const TGLImageFrame& frame, int tw, int th) {
  // glGetTexImage writes the whole level without knowing the buffer's size, so tw and th must be
  // the texture's real size, padding included.
  TRef<TPixmap> texels = TPixmap::Allocate(tw, th, PIXFMT_RGBA8888, 4);
  glBindTexture(GL_TEXTURE_2D, frame.TextureName);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels->pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLVell2DDriver()->ResetContextState(TVell2DGraphics::CurrentDrawGraphics());
  return texels;
}

TEST_F(ImageFrames, APictureIsPaddedToAPowerOfTwoWithItsEdgesRepeated) {
  GLRecorder().Start();
  // The BGR source is compared below with an RGBA gradient, so swapped channels would show up.
  TRef<TGLImageFrame> frame = MakeFrame(Gradient(100, 50, PIXFMT_BGR888));
  ASSERT_FALSE(frame == nullptr);
  EXPECT_EQ(GLRecorder().textureLevels, Strings({"0:128x64"}));
  EXPECT_EQ(GLRecorder().uploads, Strings({"0:128x64"}));
  EXPECT_EQ(frame->U0, 0.0f);
  EXPECT_EQ(frame->V0, 0.0f);
  // The picture fills only part of the texture: 100 / 128 and 50 / 64 are both 0.78125.
  EXPECT_EQ(frame->U1, 0.78125f);
  EXPECT_EQ(frame->V1, 0.78125f);
  EXPECT_EQ(frame->ContextSeq, ContextGeneration());

  TRef<TPixmap> texels = TextureTexels(*frame, 128, 64);
  EXPECT_TRUE(SamePicture("padded", texels->SubWindow(0, 0, 100, 50), Gradient(100, 50)));
  EXPECT_TRUE(SamePicture("edge-column", texels->SubWindow(100, 0, 1, 50),
                          texels->SubWindow(99, 0, 1, 50)));
  EXPECT_TRUE(
      SamePicture("edge-row", texels->SubWindow(0, 50, 100, 1), texels->SubWindow(0, 49, 100, 1)));
  // The corner beyond both edges repeats the picture's last pixel.
  EXPECT_EQ(texels->GetPixel(100, 50), texels->GetPixel(99, 49));
}

TEST_F(ImageFrames, APowerOfTwoPictureIsUploadedAsItIs) {
  GLRecorder().Start();
  TRef<TGLImageFrame> frame = MakeFrame(Gradient(64, 64));
  EXPECT_EQ(GLRecorder().uploads, Strings({"0:64x64"}));
  EXPECT_EQ(frame->U1, 1.0f);
  EXPECT_EQ(frame->V1, 1.0f);
  EXPECT_TRUE(SamePicture("as-is", TextureTexels(*frame, 64, 64), Gradient(64, 64)));
}

TEST_F(ImageFrames, APictureOverTheLimitIsProbedDownAndResampled) {
  GLRecorder().Start();
  // Must come after Start(), which replaces the whole recorder and would set the limit back to 0.
  GLRecorder().textureLimit = 2048;
  TRef<TGLImageFrame> frame = MakeFrame(Gradient(3000, 100));
  // 3000 by 100 rounds up to 4096x128. That is refused, and both sides are halved together,
  // although 128 alone was within the limit.
  EXPECT_EQ(GLRecorder().proxySizes, Strings({"4096x128", "2048x64"}));
  EXPECT_EQ(GLRecorder().textureLevels, Strings({"0:2048x64"}));
  EXPECT_EQ(GLRecorder().uploads, Strings({"0:2048x64"}));
  // The resampled picture fills the texture, so the coordinates reach 1 instead of stopping at a
  // padded edge.
  EXPECT_EQ(frame->U1, 1.0f);
  EXPECT_EQ(frame->V1, 1.0f);
}

TEST_F(ImageFrames, NoAcceptedSizeRaisesAndDrawingGoesOnInTheContext) {
  GLRecorder().Start();
  GLRecorder().textureLimit = -1;
  try {
    MakeFrame(Gradient(10, 10));
    ADD_FAILURE() << "no error";
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(e.Message(), Str("Unable to calculate tex size"));
  }
  // 10 rounds up to 16, then both sides halve until 1x1 is refused too and nothing smaller is left
  // to try.
  EXPECT_EQ(GLRecorder().proxySizes, Strings({"16x16", "8x8", "4x4", "2x2", "1x1"}));
  DrawFilledRect(0, 0, 4, 4);
  TRef<TPixmap> expected = SolidPicture(8, 8, 0);
  PaintRect(expected, 0, 0, 4, 4, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("after-failure", Read(0, 0, 8, 8), expected));
}

TEST_F(ImageFrames, MipChainLevelsGoDownToOneByOne) {
  GLRecorder().Start();
  TRef<TGLImageFrame> frame = MakeFrame(Gradient(128, 32), IMAGE_MIPCHAIN);
  // Each side halves per level and stops at 1: the height gets there at level 5, the width at
  // level 7, which ends the chain.
  const Strings levels = {"0:128x32", "1:64x16", "2:32x8", "3:16x4",
                          "4:8x2",    "5:4x1",   "6:2x1",  "7:1x1"};
  EXPECT_EQ(GLRecorder().textureLevels, levels);
  EXPECT_EQ(GLRecorder().uploads, levels);
}

TEST_F(ImageFrames, FlagsChooseTheFilters) {
  struct Case {
    int32_t flags;
    GLint mag, min;
  };
  // The mip chain changes only the minifying filter, as OpenGL has no mipmap modes for magnifying.
  // IMAGE_KEYED and IMAGE_BLANK leave both filters alone.
  const Case cases[] = {
      {0, GL_NEAREST, GL_NEAREST},
      {IMAGE_SMOOTH, GL_LINEAR, GL_LINEAR},
      {IMAGE_MIPCHAIN, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
      {IMAGE_SMOOTH | IMAGE_MIPCHAIN, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
      {IMAGE_KEYED | IMAGE_BLANK, GL_NEAREST, GL_NEAREST},
  };
  for (const Case& c : cases) {
    TRef<TGLImageFrame> frame = MakeFrame(Gradient(8, 8), c.flags);
    glBindTexture(GL_TEXTURE_2D, frame->TextureName);
    // Zero is none of the expected values, so a query that wrote nothing would fail the checks.
    GLint mag = 0, min = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(mag, c.mag) << c.flags;
    EXPECT_EQ(min, c.min) << c.flags;
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
  }
}

TEST_F(ImageFrames, AFrameDrawsItsPictureTintedByTheColour) {
  TRef<TPixmap> picture = Gradient(100, 50);
  TRef<TGLImageFrame> frame = MakeFrame(picture);
  SetDrawOrigin(20, 30);
  // The last two arguments already carry the origin. The picture is expected at (20, 30), not (40,
  // 60), so the draw origin must not be added a second time.
  frame->RenderFrame(0, 0, 100, 50, 20, 30);
  EXPECT_TRUE(SamePicture("frame", Read(20, 30, 100, 50), picture));

  // Doubled with nearest filtering, each texel covers two by two pixels.
  ClearGraphics();
  frame->RenderFrame(0, 0, 200, 100, 0, 0);
  TRef<TPixmap> frameRead = Read(0, 0, 200, 100);
  // Halving the screen position gives the texel: (199, 99) shows (99, 49), and (2, 1) shows (1,
  // 0).
  EXPECT_EQ(frameRead->GetPixel(199, 99), picture->GetPixel(99, 49));
  EXPECT_EQ(frameRead->GetPixel(2, 1), picture->GetPixel(1, 0));

  ClearGraphics();
  SetDrawColor(255, 0, 255);
  frame->RenderFrame(0, 0, 100, 50, 0, 0);
  // The gradient at (10, 4) is 0x141440: red 10 * 2 = 20, green 4 * 5 = 20. A tint without green
  // removes the middle byte.
  EXPECT_EQ(PixelRgb(Read(0, 0, 100, 50), 10, 4), 0x140040u);
}

TEST_F(ImageFrames, SmoothScalingKeepsThePictureEdgesClean) {
  // The repeated edges are what linear filtering meets past the last column and row.
  TRef<TGLImageFrame> frame = MakeFrame(SolidPicture(100, 50, 0xFFFFFF), IMAGE_SMOOTH);
  frame->RenderFrame(0, 0, 150, 75, 0, 0);
  // The expected picture is larger than the frame, so the black margin also shows that nothing
  // spills past the edges.
  TRef<TPixmap> expected = SolidPicture(160, 80, 0);
  PaintRect(expected, 0, 0, 150, 75, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("smooth-edges", Read(0, 0, 160, 80), expected));
}

TEST_F(ImageFrames, TexturesAreBoundAndEnabledOnlyWhenNeeded) {
  TRef<TGLImageFrame> a = MakeFrame(Gradient(4, 4));
  TRef<TGLImageFrame> b = MakeFrame(Gradient(4, 4));
  // Started after both frames exist, so the binds made while creating them stay out of the log.
  GLRecorder().Start();
  a->RenderFrame(0, 0, 4, 4, 0, 0);
  a->RenderFrame(0, 0, 4, 4, 10, 0);
  b->RenderFrame(0, 0, 4, 4, 20, 0);
  DrawFilledRect(0, 10, 4, 4);
  DrawFilledRect(0, 20, 4, 4);
  b->RenderFrame(0, 0, 4, 4, 30, 0);
  const std::string bindA = "bind " + std::to_string(a->TextureName);
  const std::string bindB = "bind " + std::to_string(b->TextureName);
  // The second draw of a sends nothing, and b only binds because texturing is already on. The
  // first rectangle turns texturing off and the second finds it off. The last draw of b only
  // enables it again, as b stayed bound throughout.
  EXPECT_EQ(GLRecorder().calls, Strings({bindA, "enable TEXTURE_2D", bindB, "disable TEXTURE_2D",
                                         "enable TEXTURE_2D"}));
}

TEST_F(ImageFrames, ReleasingAFrameDeletesItsTextureAndANewFrameDrawsItsOwnPicture) {
  TRef<TGLImageFrame> first = MakeFrame(SolidPicture(8, 8, 0xFF0000));
  first->RenderFrame(0, 0, 8, 8, 0, 0);
  // Copied now, because the frame is gone once its last reference is dropped, and its texture with
  // it.
  const GLuint name = first->TextureName;
  first = nullptr;
  EXPECT_FALSE(glIsTexture(name));
  // The name may be handed out again; the new picture must show all the same.
  TRef<TGLImageFrame> second = MakeFrame(SolidPicture(8, 8, 0x00FF00));
  // OpenGL unbinds a deleted texture. If the driver still took the old name for bound, a new
  // texture with that name would be drawn without a bind.
  second->RenderFrame(0, 0, 8, 8, 0, 0);
  EXPECT_TRUE(SamePicture("second-frame", Read(0, 0, 8, 8), SolidPicture(8, 8, 0x00FF00)));
}

TEST_F(ImageFrames, AnEmptyPictureMakesAOneTexelFrame) {
  GLRecorder().Start();
  TRef<TGLImageFrame> frame = MakeFrame(TPixmap::Allocate(0, 5, PIXFMT_RGBA8888, 4));
  // Sides round up to a power of two and never below 1, so 0 by 5 becomes 1x8. The coordinates
  // keep the true size: 0 / 1 = 0 and 5 / 8 = 0.625.
  EXPECT_EQ(GLRecorder().textureLevels, Strings({"0:1x8"}));
  EXPECT_EQ(frame->U1, 0.0f);
  EXPECT_EQ(frame->V1, 0.625f);
}

}  // namespace

namespace {

// A plain TEST, since the fixture would open a window in SetUp. Texture creation needs a context,
// so the frame can get its texture only after OpenGraphics, from picture data it was given
// earlier.
TEST(ImageFramesBeforeDisplay, AFrameMadeBeforeAnyContextDrawsInTheContextOpenedLater) {
  InitGLVell2DModule();
  TRef<TPixmap> picture = SolidPicture(16, 16, 0x123456);
  TRef<TImageFrame> frame = GLVell2DDriver()->MakeImageFrame(picture, IMAGE_SMOOTH);
  ASSERT_FALSE(OpenGraphics(64, 64, 0, 0, 0) == nullptr);
  frame->RenderFrame(0, 0, 16, 16, 8, 8);
  EXPECT_TRUE(
      SamePicture("frame-before-display", GLVell2DDriver()->ReadPixmap(8, 8, 16, 16), picture));
  // Released while the window is still open, so the frame does not outlive the context its texture
  // belongs to.
  frame = nullptr;
  CloseGraphics();
}

}  // namespace
