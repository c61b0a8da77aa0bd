#pragma once

#include <gtest/gtest.h>

#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/image_drawing.h"
#include "render2d/modules.h"
#include "tests/render2d/gl/gl_fixture.h"
#include "tests/render2d/gl/pixel_check.h"

// A window of each 2D driver in turn, cleared to black; the start-up's OpenGL driver is
// installed again afterwards.
class ImageDisplay : public ::testing::TestWithParam<TDrawDriverCase> {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override { Open(kWidth, kHeight); }
  void TearDown() override {
    CloseGraphics();
    SetGraphicsDriverDefault(GLVell2DDriver(), GFX_BACKBUFFER);
  }

  void Open(int w, int h) {
    if (const char* why = WhyDriverCannotDrawHere(GetParam().Driver())) GTEST_SKIP() << why;
    InitGLVell2DModule();
    SetGraphicsDriverDefault(GetParam().Driver(), GFX_BACKBUFFER);
    ASSERT_FALSE(OpenGraphics(w, h, 0, 0, 0) == nullptr);
    ASSERT_TRUE(CurrentDrawDriver() == GetParam().Driver());
  }

  static TRef<TPixmap> Read(int x = 0, int y = 0, int w = kWidth, int h = kHeight) {
    return CapturePixmap(x, y, w, h);
  }
};
