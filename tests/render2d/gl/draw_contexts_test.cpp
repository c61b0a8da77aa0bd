#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "gl_fixture.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_image_frame.h"

namespace {

using DrawContexts = EachDriverDrawing;

TEST_P(DrawContexts, EachContextGetsItsStateBackAndDrawsFramesMadeInAnother) {
  if (kDisplayLacks.SecondWindow) GTEST_SKIP() << kDisplayLacks.SecondWindow;
  SetDrawColor(255, 0, 0);
  SetDrawBlend(BLEND_OPAQUE);
  TRef<TPixmap> picture = SolidPicture(8, 8, 0x3366CC);
  TRef<TImageFrame> frame = Driver()->MakeImageFrame(picture, 0);
  frame->RenderFrame(0, 0, 8, 8, 0, 0);  // bound and enabled in the first context

  TRef<TGraphics> second = CreateGraphicsContext(100, 80, 0, 0, 0);
  ASSERT_FALSE(second == nullptr);
  SelectGraphics(second);
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == second);
  int32_t r, g, b;
  GetDrawColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  SetDrawRotation(90);
  frame->RenderFrame(0, 0, 8, 8, 20, 10);
  TRef<TPixmap> expected = SolidPicture(100, 80, 0);
  PaintRect(expected, 12, 10, 8, 8, 0x3366CC);
  EXPECT_TRUE(SamePicture("second-context", Read(0, 0, 100, 80), expected));

  SelectGraphics(graphics);
  GetDrawColor(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g + b, 0);
  EXPECT_EQ(GetDrawRotation(), 0.0f);
  ClearGraphics();
  DrawFilledRect(1, 1, 2, 2);
  frame->RenderFrame(0, 0, 8, 8, 10, 0);
  expected = SolidPicture(20, 10, 0);
  PaintRect(expected, 1, 1, 2, 2, 0xFF0000);
  PaintRect(expected, 10, 0, 8, 8, 0x330000);  // tinted by the red of this context
  EXPECT_TRUE(SamePicture("first-context", Read(0, 0, 20, 10), expected));
  CloseGraphicsContext(second);
}

TEST_P(DrawContexts, MakeCurrentTakesOnlyItsOwnWrappers) {
  TRef<TGraphics> plain = GetGLGraphicsDriver()->CreateContext(50, 50, 0, 0, 0);
  ASSERT_FALSE(plain == nullptr);
  EXPECT_THROW(Driver()->MakeCurrent(plain), TRuntimeException);
  plain->CloseContext();
}

TEST_P(DrawContexts, SelectingNoneLeavesNoCurrentDrawing) {
  SelectGraphics(nullptr);
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == nullptr);
  EXPECT_TRUE(CurrentDrawDriver() == nullptr);
  EXPECT_THROW(DrawFilledRect(0, 0, 1, 1), TRuntimeException);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, DrawContexts, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
