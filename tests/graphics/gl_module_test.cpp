/*
 * Starts the OpenGL module on the headless window system and checks that its driver becomes
 * current, that contexts get a back buffer by default, and that the built-in font reads back as an
 * embedded file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/application.h"
#include "core/builtin_font.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/modules.h"
#include "platform/window_system.h"

TEST(GLGraphicsModule, InstallsTheDriverAndRegistersTheTextFont) {
  UseHeadlessWindowSystem();
  InitGLGraphicsModule();
  EXPECT_TRUE(CurrentGraphicsDriver() == GetGLGraphicsDriver());
  EXPECT_EQ(DefaultContextFlags(), GFX_BACKBUFFER);
  EXPECT_TRUE(FindDataType(Str("QVX.Graphics.TGraphics")) == GetGLGraphicsDriver());

  const TString name = Str("gldrawtextfont.bin");
  // Asserted first, because the comparison below reads 1536 bytes.
  ASSERT_EQ(EmbeddedFileLength(name), 1536);
  EXPECT_EQ(std::memcmp(EmbeddedFileData(name), kBuiltinFontBytes, 1536), 0);
}
