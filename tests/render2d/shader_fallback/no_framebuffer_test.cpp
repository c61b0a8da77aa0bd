#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"
#include "render2d/render_image.h"
#include "render2d/shader_vell2d_driver.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// CTest runs this with an OpenGL 2.1 that Mesa stripped of framebuffer objects.
TEST(NoFramebuffer, RenderImagesAnswerNullAfterOneWarningForTheProcess) {
  if (std::getenv("MESA_EXTENSION_OVERRIDE") == nullptr) {
    GTEST_SKIP() << "needs the OpenGL that CTest sets up with MESA_EXTENSION_OVERRIDE";
  }
  InitGLVell2DModule();
  ::testing::internal::CaptureStderr();
  for (const auto& driver :
       {TRef<TVell2DDriver>(GLVell2DDriver()), TRef<TVell2DDriver>(ShaderVell2DDriver())}) {
    SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
    ASSERT_FALSE(OpenGraphics(64, 48, 0, 0, 0) == nullptr);
    EXPECT_TRUE(CreateRenderImage(16, 16, 0) == nullptr);
    EXPECT_TRUE(CreateRenderImage(8, 8, 0) == nullptr);
    CloseGraphics();
  }
  SetGraphicsDriverDefault(GLVell2DDriver(), GFX_BACKBUFFER);
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(warnings, "no framebuffer objects"), 1) << warnings;
}

}  // namespace
