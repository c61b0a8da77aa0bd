#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "pixel_check.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"
#include "render2d/shader_vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

// A 2D driver that pixel tests draw through, named for the test's name.
struct TDrawDriverCase {
  const char* Name;
  TRef<TVell2DDriver> (*Driver)();
};

// By name, so that the tests' names hold no addresses.
inline void PrintTo(const TDrawDriverCase& c, std::ostream* out) {
  *out << c.Name;
}

inline TRef<TVell2DDriver> GLDriverCase() {
  return GLVell2DDriver();
}
inline TRef<TVell2DDriver> ShaderDriverCase() {
  return ShaderVell2DDriver();
}

// Both drivers, for INSTANTIATE_TEST_SUITE_P: the same pictures must come out of each.
inline const TDrawDriverCase kEachDrawDriver[] = {{"OpenGL", GLDriverCase},
                                                  {"Shader", ShaderDriverCase}};
inline std::string DrawDriverCaseName(const ::testing::TestParamInfo<TDrawDriverCase>& info) {
  return info.param.Name;
}

// What this system's display lacks, each with the reason its tests skip (nullptr where it has
// it). In a page WebGL is OpenGL ES 2.0, without the fixed-function pipeline of the OpenGL 1.1
// driver, so only the shader driver's cases run; and every window is the page's one canvas.
struct TDisplayLacks {
  const char* OpenGL11;
  const char* SecondWindow;
};
#if defined(__EMSCRIPTEN__)
inline constexpr TDisplayLacks kDisplayLacks{
    "the browser's WebGL has no OpenGL 1.1",
    "a page's windows share its one canvas: a second one draws over the first"};
#else
inline constexpr TDisplayLacks kDisplayLacks{nullptr, nullptr};
#endif

// Why a driver cannot draw on this system, or nullptr.
inline const char* WhyDriverCannotDrawHere(const TRef<TVell2DDriver>& driver) {
  return driver == GLVell2DDriver() ? kDisplayLacks.OpenGL11 : nullptr;
}

// A 200 by 150 window opened through a 2D driver, installed over the start-up's OpenGL one and
// given back to it afterwards.
class DrawingOn : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  virtual TRef<TVell2DDriver> Driver() const = 0;

  void SetUp() override {
    if (const char* why = WhyDriverCannotDrawHere(Driver())) GTEST_SKIP() << why;
    InitGLVell2DModule();
    SetGraphicsDriverDefault(Driver(), GFX_BACKBUFFER);
    graphics = OpenGraphics(kWidth, kHeight, 0, 0, 0);
    ASSERT_FALSE(graphics == nullptr);
    // A driver that cannot start hands its contexts to the OpenGL one; it must not here.
    ASSERT_TRUE(CurrentDrawDriver() == Driver());
  }
  void TearDown() override {
    CloseGraphics();
    SetGraphicsDriverDefault(GLVell2DDriver(), GFX_BACKBUFFER);
  }

  static TRef<TPixmap> Read(int x = 0, int y = 0, int w = kWidth, int h = kHeight) {
    return CurrentDrawDriver()->ReadPixmap(x, y, w, h);
  }

  TRef<TGraphics> graphics;
};

// Through the OpenGL 1.1 driver, for what only it does (its calls and textures).
class GLDrawing : public DrawingOn {
 protected:
  TRef<TVell2DDriver> Driver() const override { return GLVell2DDriver(); }
};

// Through each driver in turn.
class EachDriverDrawing : public DrawingOn, public ::testing::WithParamInterface<TDrawDriverCase> {
 protected:
  TRef<TVell2DDriver> Driver() const override { return GetParam().Driver(); }
};
