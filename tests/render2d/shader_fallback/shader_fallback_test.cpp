#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"
#include "render2d/shader_vell2d_driver.h"
#include "tests/render2d/gl/pixel_check.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// CTest runs this with an OpenGL the shader driver cannot use: one that says it is older than
// 2.0, or one whose GLSL stops before 1.20.
TEST(ShaderFallback, ContextsTheShadersCannotDrawInDrawThroughTheOpenGLDriverAfterOneWarning) {
  if (std::getenv("MESA_GL_VERSION_OVERRIDE") == nullptr) {
    GTEST_SKIP() << "needs the OpenGL that CTest sets up with MESA_GL_VERSION_OVERRIDE";
  }
  InitGLVell2DModule();
  for (int round = 0; round < 2; ++round) {
    SetGraphicsDriverDefault(ShaderVell2DDriver(), GFX_BACKBUFFER);
    ::testing::internal::CaptureStderr();
    TRef<TGraphics> graphics = OpenGraphics(64, 48, 0, 0, 0);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(graphics == nullptr);
    EXPECT_TRUE(CurrentDrawDriver() == GLVell2DDriver());
    EXPECT_EQ(Count(warnings, "the shader 2D driver cannot draw"), round == 0 ? 1 : 0) << warnings;

    SetDrawColor(255, 0, 0);
    DrawFilledRect(8, 8, 4, 4);
    TRef<TPixmap> expected = SolidPicture(64, 48, 0);
    PaintRect(expected, 8, 8, 4, 4, 0xFF0000);
    EXPECT_TRUE(SamePicture("fallback", CurrentDrawDriver()->ReadPixmap(0, 0, 64, 48), expected));
    CloseGraphics();
  }
}

}  // namespace
