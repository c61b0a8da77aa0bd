/*
 * Checks which buffers a window gets, when contexts share textures, when a context or a swap
 * interval is refused, and how full-screen modes are entered, using the display and OpenGL driver
 * at hand. RequestGLBuffers names no window, so a test calls it first, then creates its windows,
 * then the contexts on their handles, and makes a context current before asking OpenGL anything.
 * The buffer request and the current context live outside the test objects, so tests that depend
 * on them set or clear them first.
 */
#include "platform/gl_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display_modes.h"
#include "platform/opengl.h"
#include "platform/scaled_window.h"
#include "platform/window.h"

namespace {

TPlatformWindow GLWindow(int32_t width, int32_t height) {
  TWindowDesc desc;
  desc.Width = width;
  desc.Height = height;
  desc.Flags = WINDOW_FLAG_OPENGL;
  return TPlatformWindow(desc);
}

struct BufferCase {
  const char* name;
  TGLBufferRequest request;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BufferCase; without it a failure would print the case as raw bytes.
void PrintTo(const BufferCase& c, std::ostream* os) {
  *os << c.name;
}

class GLBuffers : public ::testing::TestWithParam<BufferCase> {};

TEST_P(GLBuffers, WindowsGetTheRequestedBuffers) {
  const TGLBufferRequest& r = GetParam().request;
  RequestGLBuffers(r);
  TPlatformWindow window = GLWindow(32, 32);
  ASSERT_TRUE(window);
  TGLContext context(window.Handle(), nullptr);
  ASSERT_TRUE(context);
  ASSERT_TRUE(context.MakeCurrent());
  GLboolean doubleBuffer = GL_FALSE;
  GLint alpha = 0, depth = 0, stencil = 0, red = 0;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  // Double buffering is compared both ways, so the case "None" also demands a single-buffered
  // window; alpha, depth and stencil are checked just where requested.
  EXPECT_EQ(doubleBuffer == GL_TRUE, r.DoubleBuffer);
  EXPECT_GT(red, 0);
  // Each request asks for at least some of a buffer; the closest configuration may bring
  // others along (stencil usually comes with depth).
  if (r.Depth) {
    EXPECT_GT(depth, 0);
  }
  if (r.Stencil) {
    EXPECT_GT(stencil, 0);
  }
  if (r.Alpha) {
    EXPECT_GT(alpha, 0);
  }
}

// The braces set double, alpha, depth and stencil in that order: {false, true, false, true, false}
// asks for alpha and stencil without double buffering. The names become part of the test names, so
// they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, GLBuffers,
    ::testing::Values(BufferCase{"None", {}},
                      BufferCase{"Double", {true, false, false, false, false}},
                      BufferCase{"DoubleDepth", {true, false, true, false, false}},
                      BufferCase{"AlphaStencil", {false, true, false, true, false}},
                      BufferCase{"All", {true, true, true, true, false}}),
    [](const ::testing::TestParamInfo<BufferCase>& p) { return p.param.name; });

TEST(GLContext, SharingContextsSeeEachOthersTextures) {
  RequestGLBuffers({true, false, false, false, false});
  TPlatformWindow hidden = GLWindow(1, 1);
  TPlatformWindow shown = GLWindow(64, 64);
  TGLContext shared(hidden.Handle(), nullptr);
  TGLContext sharing(shown.Handle(), &shared);
  // Made on the same window as the sharing context, so the lack of a share partner is what sets
  // the two apart.
  TGLContext alone(shown.Handle(), nullptr);
  ASSERT_TRUE(shared && sharing && alone);
  EXPECT_FALSE(shared.IsCurrent()) << "making a context leaves the current one current";

  ASSERT_TRUE(shared.MakeCurrent());
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // glGenTextures just reserves a name; the first bind turns it into a texture, and glIsTexture
  // would answer false before that.
  glBindTexture(GL_TEXTURE_2D, texture);
  const uint8_t pixel[4] = {1, 2, 3, 4};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Completes the commands of this context before another one looks for the texture.
  glFinish();

  ASSERT_TRUE(sharing.MakeCurrent());
  EXPECT_EQ(glIsTexture(texture), GL_TRUE);
  ASSERT_TRUE(alone.MakeCurrent());
  EXPECT_EQ(glIsTexture(texture), GL_FALSE);
  ClearCurrentGLContext();
  EXPECT_FALSE(alone.IsCurrent());
}

TEST(GLContext, NoContextForAWindowWithoutOpenGL) {
  TWindowDesc desc;
  TPlatformWindow plain(desc);
  EXPECT_FALSE(TGLContext(plain.Handle(), nullptr));
  EXPECT_FALSE(TGLContext(0, nullptr));
}

TEST(GLContext, SwapIntervalRequestsAreCounted) {
  ClearCurrentGLContext();
  // Compared with an earlier reading, because other tests in the same process may have raised the
  // count. A request counts even when it fails, as it does here without a current context.
  int32_t before = GLSwapIntervalRequests();
  EXPECT_FALSE(SetGLSwapInterval(1)) << "no current context";
  EXPECT_EQ(GLSwapIntervalRequests(), before + 1);
}

TEST(DisplayModes, ListedModesAndTheFullScreenSwitch) {
  std::vector<TDisplayMode> modes = ListDisplayModes();
  ASSERT_FALSE(modes.empty());
  const TDisplayMode desktop = modes[0];
  EXPECT_GT(desktop.Width, 0);
  EXPECT_GE(desktop.BitsPerPixel, 16);
  EXPECT_EQ(desktop.BitsPerPixel % 8, 0);

  RequestGLBuffers({true, false, false, false, false});
  TWindowDesc desc;
  desc.Width = desktop.Width;
  desc.Height = desktop.Height;
  desc.Flags = WINDOW_FLAG_OPENGL | WINDOW_FLAG_BORDERLESS;
  TPlatformWindow window(desc);
  ShowPlatformWindow(window.Handle());

  TDisplayMode lacking = desktop;
  // One pixel narrower than the desktop, say 1919 for 1920, to get a size the display is unlikely
  // to list.
  lacking.Width -= 1;
  lacking.Hertz = 0;
  EXPECT_TRUE(EnterFullScreenMode(window.Handle(), lacking))
      << "a size the display lacks is served by a window showing it scaled";
  int32_t pictureWidth = 0, pictureHeight = 0;
  EXPECT_TRUE(ScaledPictureSize(window.Handle(), pictureWidth, pictureHeight));
  EXPECT_EQ(pictureWidth, lacking.Width);
  EXPECT_EQ(pictureHeight, lacking.Height);
  lacking.Hertz = desktop.Hertz + 1;
  EXPECT_FALSE(EnterFullScreenMode(window.Handle(), lacking))
      << "a scaled window cannot have another rate than the desktop's";
  EXPECT_FALSE(EnterFullScreenMode(0, desktop));
  TDisplayMode otherDepth = desktop;
  // Picks a depth that surely differs from the desktop's: 16 becomes 32, while 24 or 32 becomes
  // 16.
  otherDepth.BitsPerPixel = desktop.BitsPerPixel == 16 ? 32 : 16;
  otherDepth.Hertz = 0;
  EXPECT_TRUE(EnterFullScreenMode(window.Handle(), otherDepth))
      << "a depth the display lacks is served by the desktop's";
  int32_t x = -1, y = -1, w = 0, h = 0;
  PlatformWindowClientRect(window.Handle(), x, y, w, h);
  EXPECT_EQ(w, desktop.Width);
  EXPECT_EQ(h, desktop.Height);
  EXPECT_FALSE(ScaledPictureSize(window.Handle(), pictureWidth, pictureHeight))
      << "a real mode change shows the window as it is";
  // The checks after entering full screen use EXPECT, not ASSERT, so a failure still reaches this
  // line and the display gets its mode back.
  LeaveFullScreenMode(window.Handle());
}

}  // namespace
