#pragma once

#include <gtest/gtest.h>

#include "graphics/open_graphics.h"
#include "pixel_check.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"
#include "render2d/vell2d_graphics.h"

// A 200 by 150 window opened through the OpenGL 2D driver, installed by its module at start-up.
class GLDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    InitGLVell2DModule();
    graphics = OpenGraphics(kWidth, kHeight, 0, 0, 0);
    ASSERT_FALSE(graphics == nullptr);
  }
  void TearDown() override { CloseGraphics(); }

  static TRef<TPixmap> Read(int x = 0, int y = 0, int w = kWidth, int h = kHeight) {
    return GLVell2DDriver()->ReadPixmap(x, y, w, h);
  }

  TRef<TGraphics> graphics;
};
