#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "gl_fixture.h"
#include "graphics/current_graphics.h"
#include "platform/opengl.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "system/hooks.h"

namespace {

using DrawPixels = EachDriverDrawing;

int flips = 0;
// Counts the flips and hands the data back unchanged.
TRef<TObject> CountFlip(int32_t, TRef<TObject> data, TRef<TObject>) {
  ++flips;
  return data;
}

TEST(DrawPixelsStartUp, TheModuleInstallsTheDriverAndAFreshContextIsClearedAndPresentedTwice) {
  if (const char* why = WhyDriverCannotDrawHere(GLVell2DDriver())) GTEST_SKIP() << why;
  InitGLVell2DModule();
  EXPECT_TRUE(CurrentGraphicsDriver() == GLVell2DDriver());
  EXPECT_EQ(GLVell2DDriver()->ToString(), Str("OpenGL"));
  EXPECT_EQ(DefaultContextFlags(), GFX_BACKBUFFER);
  InsertHook(FlipHookId(), CountFlip, nullptr, 0);
  TRef<TGraphics> g = OpenGraphics(200, 150, 0, 0, 0);
  ASSERT_FALSE(g == nullptr);
  ASSERT_TRUE(g.Is<TVell2DGraphics>());
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == g);
  EXPECT_EQ(flips, 2);
  // Both buffers hold black, whichever one comes back.
  TRef<TPixmap> black = SolidPicture(200, 150, 0);
  EXPECT_TRUE(SamePicture("fresh-back", GLVell2DDriver()->ReadPixmap(0, 0, 200, 150), black));
  FlipGraphics(0);
  EXPECT_TRUE(SamePicture("fresh-other", GLVell2DDriver()->ReadPixmap(0, 0, 200, 150), black));
  CloseGraphics();
}

TEST_P(DrawPixels, DefaultsDrawOpaqueWhiteOverTheWholeContext) {
  int32_t r, g, b, x, y, w, h;
  GetDrawColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(GetDrawAlpha(), 1.0f);
  EXPECT_EQ(GetDrawBlend(), BLEND_CUTOUT);
  EXPECT_EQ(GetDrawLineWidth(), 1.0f);
  EXPECT_EQ(GetDrawRotation(), 0.0f);
  GetClearColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
  GetViewportRect(x, y, w, h);
  EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({0, 0, kWidth, kHeight}));

  DrawFilledRect(-10, -10, 500, 500);
  EXPECT_TRUE(SamePicture("defaults", Read(), SolidPicture(kWidth, kHeight, 0xFFFFFF)));
}

TEST_P(DrawPixels, HandleScaleAndRotationPlaceRectangles) {
  struct Case {
    const char* name;
    float handleX, handleY, degrees, sx, sy;
    float x, y, w, h;
    int ex, ey, ew, eh;  // expected covered pixels
  };
  const Case cases[] = {
      {"handle", 10, 5, 0, 1, 1, 100, 100, 20, 20, 90, 95, 20, 20},
      {"scale", 0, 0, 0, 2, 3, 0, 0, 10, 10, 0, 0, 20, 30},
      // (1, 0) lands below the position, (0, 1) to its left.
      {"rotate90", 0, 0, 90, 1, 1, 50, 50, 10, 5, 45, 50, 5, 10},
      {"rotate-scale-handle", 5, 0, 90, 2, 1, 50, 50, 10, 5, 45, 40, 5, 20},
      {"rotate180", 0, 0, 180, 1, 1, 50, 50, 10, 5, 40, 45, 10, 5},
  };
  for (const Case& c : cases) {
    ClearGraphics();
    SetDrawHandle(c.handleX, c.handleY);
    SetDrawRotationScale(c.degrees, c.sx, c.sy);
    DrawFilledRect(c.x, c.y, c.w, c.h);
    TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
    PaintRect(expected, c.ex, c.ey, c.ew, c.eh, 0xFFFFFF);
    EXPECT_TRUE(SamePicture(c.name, Read(), expected));
  }
}

TEST_P(DrawPixels, OriginIsNeitherRotatedNorScaled) {
  SetDrawOrigin(100, 50);
  SetDrawRotationScale(90, 2, 2);
  DrawPoint(0, 0);
  DrawFilledRect(10, 20, 3, 4);  // local 6 by 8 after scale, turned: x 82..89, y 70..75
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 100, 50, 1, 1, 0xFFFFFF);
  PaintRect(expected, 102, 70, 8, 6, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("origin", Read(), expected));
}

TEST_P(DrawPixels, BlendModesOnAKnownBackground) {
  struct Case {
    const char* name;
    int32_t mode;
    float alpha;
    uint32_t background, colour, result;
  };
  const Case cases[] = {
      {"cutout-kept", BLEND_CUTOUT, 0.51f, 0x204060, 0xFF8000, 0xFF8000},
      // 0.5 is alpha byte 127, just below one half.
      {"cutout-discarded", BLEND_CUTOUT, 0.5f, 0x204060, 0xFF8000, 0x204060},
      {"opaque", BLEND_OPAQUE, 0.1f, 0x204060, 0xFF8000, 0xFF8000},
      {"unknown-is-opaque", 9, 0.1f, 0x204060, 0xFF8000, 0xFF8000},
      // 0.75 is alpha byte 191: 191/255 of the source, 64/255 of the destination.
      {"translucent", BLEND_TRANSLUCENT, 0.75f, 0x00FFFF, 0xFF00FF, 0xBF40FF},
      {"additive", BLEND_ADDITIVE, 0.75f, 0x0A6432, 0xFF00FF, 0xC964F1},
      {"multiply", BLEND_MULTIPLY, 0.2f, 0xC8FF64, 0x80FF00, 0x64FF00},
  };
  for (const Case& c : cases) {
    SetClearColor(c.background >> 16, (c.background >> 8) & 0xFF, c.background & 0xFF);
    ClearGraphics();
    SetDrawBlend(c.mode);
    SetDrawAlpha(c.alpha);
    SetDrawColor(c.colour >> 16, (c.colour >> 8) & 0xFF, c.colour & 0xFF);
    DrawFilledRect(10, 10, 20, 20);
    TRef<TPixmap> expected = SolidPicture(40, 40, c.background);
    PaintRect(expected, 10, 10, 20, 20, c.result);
    EXPECT_TRUE(SamePicture(c.name, Read(0, 0, 40, 40), expected));
  }
}

TEST_P(DrawPixels, AlphaAndColourAreClampedByTheDriver) {
  SetDrawBlend(BLEND_TRANSLUCENT);
  SetDrawAlpha(2.0f);
  EXPECT_EQ(GetDrawAlpha(), 2.0f);
  SetDrawColor(300, -5, 128);
  DrawFilledRect(0, 0, 10, 10);
  SetDrawAlpha(-0.2f);
  DrawFilledRect(20, 0, 10, 10);
  TRef<TPixmap> expected = SolidPicture(40, 10, 0);
  PaintRect(expected, 0, 0, 10, 10, 0xFF0080);
  EXPECT_TRUE(SamePicture("clamping", Read(0, 0, 40, 10), expected));
}

TEST_P(DrawPixels, ViewportClipsClearingAndDrawingWithYFromTheTop) {
  SetViewportRect(10, 20, 30, 40);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  SetClearColor(255, 0, 0);
  ClearGraphics();
  SetDrawColor(0, 0, 255);
  DrawFilledRect(35, 0, 100, 100);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 10, 20, 30, 40, 0xFF0000);
  PaintRect(expected, 35, 20, 5, 40, 0x0000FF);
  EXPECT_TRUE(SamePicture("viewport", Read(), expected));

  SetViewportRect(0, 0, kWidth, kHeight);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_P(DrawPixels, SegmentWithItsLastPixel) {
  DrawSegment(10, 10, 20, 10, 1);
  DrawSegment(10, 20, 20, 20, 0);
  TRef<TPixmap> expected = SolidPicture(40, 40, 0);
  PaintRect(expected, 10, 10, 11, 1, 0xFFFFFF);
  PaintRect(expected, 10, 20, 10, 1, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("segment", Read(0, 0, 40, 40), expected));
}

TEST_P(DrawPixels, OvalAndPolygonFillTheirShapes) {
  DrawFilledOval(20, 20, 40, 20);
  const float triangle[] = {0, 0, 20, 0, 0, 20};
  SetDrawOrigin(100, 10);
  DrawPolygon(triangle);
  const float odd[] = {0, 0, 20, 0, 0, 20, 5};
  SetDrawOrigin(150, 10);
  DrawPolygon(odd);
  const float twoPoints[] = {0, 0, 20, 20};
  DrawPolygon(twoPoints);
  TRef<TPixmap> frame = Read();
  // The ellipse: its centre and the inner ends of its axes, not the corners of its box.
  EXPECT_EQ(PixelRgb(frame, 40, 30), 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(frame, 21, 30), 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(frame, 58, 30), 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(frame, 40, 21), 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(frame, 21, 21), 0u);
  EXPECT_EQ(PixelRgb(frame, 58, 38), 0u);
  // The triangle: inside next to its right angle, not beyond its diagonal.
  EXPECT_EQ(PixelRgb(frame, 101, 11), 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(frame, 117, 27), 0u);
  // Odd counts and fewer than three points draw nothing.
  TRef<TPixmap> empty = SolidPicture(50, 50, 0);
  EXPECT_TRUE(SamePicture("no-polygon", Read(150, 0, 50, 50), empty));
}

TEST_P(DrawPixels, RenderPixmapThenReadPixmapGivesTheSamePixelsTopRowFirst) {
  TRef<TPixmap> picture = TPixmap::Allocate(7, 5, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) picture->SetPixel(x, y, 0xFF000000u | (x * 36) << 16 | y * 60);
  }
  // Drawn unblended even while translucency is in force, which stays in force afterwards.
  SetDrawBlend(BLEND_TRANSLUCENT);
  SetDrawAlpha(0.5f);
  Driver()->RenderPixmap(picture, 13, 17);
  EXPECT_TRUE(SamePicture("pixmap", Read(13, 17, 7, 5), picture));
  EXPECT_EQ(PixelRgb(Read(13, 17, 7, 5), 6, 4), (6u * 36) << 16 | 240u);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  // Another format, and a place partly outside the context.
  TRef<TPixmap> rgb = picture->ToFormat(PIXFMT_RGB888);
  Driver()->RenderPixmap(rgb, -3, -2);
  EXPECT_TRUE(SamePicture("pixmap-clipped", Read(0, 0, 4, 3), picture->SubWindow(3, 2, 4, 3)));

  // A rectangle of negative size reads as an empty pixmap.
  TRef<TPixmap> none = Read(10, 10, -5, -3);
  EXPECT_EQ(none->width, 0);
  EXPECT_EQ(none->height, 0);
  EXPECT_EQ(none->format, PIXFMT_RGBA8888);

  // What was read draws back to the same pixels elsewhere.
  TRef<TPixmap> read = Read(13, 17, 7, 5);
  Driver()->RenderPixmap(read, 100, 100);
  EXPECT_TRUE(SamePicture("pixmap-again", Read(100, 100, 7, 5), picture));
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, DrawPixels, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
