#pragma once

#include <gtest/gtest.h>

#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/image_drawing.h"
#include "render2d/modules.h"
#include "tests/render2d/gl/pixel_check.h"

// A window of the OpenGL 2D driver, installed by its module at start-up, cleared to black.
class ImageDisplay : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override { Open(kWidth, kHeight); }
  void TearDown() override { CloseGraphics(); }

  void Open(int w, int h) {
    InitGLVell2DModule();
    ASSERT_FALSE(OpenGraphics(w, h, 0, 0, 0) == nullptr);
  }

  static TRef<TPixmap> Read(int x = 0, int y = 0, int w = kWidth, int h = kHeight) {
    return CapturePixmap(x, y, w, h);
  }
};
