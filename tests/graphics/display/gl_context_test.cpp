#include "platform/gl_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/application.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_native.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/display_modes.h"
#include "platform/messages.h"
#include "platform/opengl.h"
#include "platform/pointer.h"
#include "system/system_driver.h"
#include "system/timer.h"

namespace {

// Sets up the GL graphics module before each test and closes the current graphics after it. The
// teardown also runs when an ASSERT leaves a test early, so a failed test does not hand its open
// graphics to the next one.
class GLContexts : public ::testing::Test {
 protected:
  void SetUp() override { InitGLGraphicsModule(); }
  void TearDown() override { CloseGraphics(); }
};

// The graphics must be non-null and made by the GL driver, since the result of the cast is used
// unchecked; tests assert on a doubtful context before they come here.
GLContextRecord* RecordOf(const TRef<TGraphics>& g) {
  return g.As<TGLGraphics>()->NativeContext;
}

TWindowHandle WindowOf(const TRef<TGraphics>& g) {
  return RecordOf(g)->windowHandle;
}

// Pumps window messages until the condition holds or the time is up.
template <class Condition>
bool PumpUntil(Condition condition, int32_t millis = 3000) {
  // The condition is tested after each poll, and input is awaited between tries instead of
  // spinning. Once the time is up it is tested a last time, so a change brought by the final wait
  // still counts.
  int32_t start = ElapsedMillis();
  while (ElapsedMillis() - start < millis) {
    PollPlatform();
    if (condition()) return true;
    WaitWindowInput(20);
  }
  return condition();
}

TEST_F(GLContexts, WindowedContextHasTheExactClientAreaAtThirtyTwo) {
  TRef<TGraphics> g = OpenGLGraphics(800, 600, 0, 0, 0);
  ASSERT_FALSE(g == nullptr);
  int32_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(PlatformWindowClientRect(WindowOf(g), x, y, w, h));
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 32);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(StringToBytes(PlatformWindowTitle(WindowOf(g))), "Quorvex Application");
  EXPECT_EQ(CurrentGraphicsWidth(), 800);
  // The open asked for flags 0, yet the context reports a back buffer.
  EXPECT_EQ(CurrentGraphicsFlags(), GFX_BACKBUFFER);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
}

TEST_F(GLContexts, WindowTakesTheTitleTheGameSet) {
  SetApplicationTitle(Str("Breakout"));
  TRef<TGraphics> g = OpenGLGraphics(64, 48, 0, 0, 0);
  // The default title is put back before the first assertion, so that a failure here cannot leave
  // "Breakout" behind for the test that expects the default.
  SetApplicationTitle(Str("Quorvex Application"));
  ASSERT_FALSE(g == nullptr);
  EXPECT_EQ(StringToBytes(PlatformWindowTitle(WindowOf(g))), "Breakout");
}

TEST_F(GLContexts, BuffersFollowTheFlags) {
  // Default flags of 0 keep the driver from adding a back buffer of its own, so the first context
  // can really come out single-buffered.
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), 0);
  TRef<TGraphics> single = CreateGraphicsContext(32, 32, 0, 0, 0);
  TRef<TGraphics> full = CreateGraphicsContext(32, 32, 0, 0, GFX_BACKBUFFER | GFX_DEPTHBUFFER);
  ASSERT_FALSE(single == nullptr || full == nullptr);
  GLboolean doubleBuffer = GL_TRUE;
  GLint depth = 0;
  // glGet calls answer for the current context, so each context is selected before it is asked.
  SelectGraphics(single);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
  EXPECT_EQ(doubleBuffer, GL_FALSE);
  SelectGraphics(full);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_EQ(doubleBuffer, GL_TRUE);
  EXPECT_GT(depth, 0);
  SelectGraphics(nullptr);
  CloseGraphicsContext(single);
  CloseGraphicsContext(full);
}

TEST_F(GLContexts, TwoContextsShareATexture) {
  TRef<TGraphics> a = OpenGLGraphics(64, 64, 0, 0, 0);
  TRef<TGraphics> b = CreateGraphicsContext(64, 64, 0, 0, 0);
  ASSERT_FALSE(b == nullptr);
  const uint8_t red[4] = {255, 0, 0, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
  // The upload has to be complete before another context reads the texture; glFinish waits for
  // that.
  glFinish();

  SelectGraphics(b);
  ASSERT_EQ(glIsTexture(texture), GL_TRUE);
  uint8_t seen[4] = {0, 0, 0, 0};
  // Texture objects are shared but bindings belong to a context, so the texture is bound again
  // here.
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, seen);
  EXPECT_EQ(seen[0], 255);
  EXPECT_EQ(seen[1], 0);
  CloseGraphicsContext(b);
}

TEST_F(GLContexts, SwapIntervalIsPassedOnOnlyWhenItChanges) {
  OpenGLGraphics(64, 64, 0, 0, 0);
  TRef<TGraphicsDriver> driver = CurrentGraphicsDriver();
  // Brings the interval to a known 0 before counting. After that 1, 1, 0 makes two requests, as
  // the repeated 1 adds none.
  driver->PresentFrame(0);
  int32_t before = GLSwapIntervalRequests();
  driver->PresentFrame(1);
  driver->PresentFrame(1);
  EXPECT_EQ(GLSwapIntervalRequests(), before + 1);
  driver->PresentFrame(0);
  EXPECT_EQ(GLSwapIntervalRequests(), before + 2);
}

TEST_F(GLContexts, PresentWithoutACurrentContextDoesNothing) {
  TRef<TGraphics> g = OpenGLGraphics(64, 64, 0, 0, 0);
  int32_t requests = GLSwapIntervalRequests();
  SelectGraphics(nullptr);
  // Both intervals are tried, so at least one differs from the last one set and would raise the
  // count if it were passed on.
  GetGLGraphicsDriver()->PresentFrame(1);
  GetGLGraphicsDriver()->PresentFrame(0);
  EXPECT_EQ(GLSwapIntervalRequests(), requests);
  SelectGraphics(g);
  GetGLGraphicsDriver()->PresentFrame(1);
  EXPECT_EQ(GLSwapIntervalRequests(), requests + 1);
}

TEST_F(GLContexts, SecondOpenRaisesTheGenerationByTwoAndClosesTheFirstWindow) {
  TRef<TGraphics> first = OpenGLGraphics(64, 64, 0, 0, 0);
  // The handle is taken while the first context is still open, because the second open closes it.
  TWindowHandle firstWindow = WindowOf(first);
  int32_t generation = ContextGeneration();
  TRef<TGraphics> second = OpenGLGraphics(96, 64, 0, 0, 0);
  ASSERT_FALSE(second == nullptr);
  EXPECT_EQ(ContextGeneration(), generation + 2);
  EXPECT_FALSE(IsPlatformWindow(firstWindow));
  // Starting from ones shows that the zeros were written by the query and not just left over.
  int32_t w = 1, h = 1, d = 1, hz = 1, f = 1;
  first->QuerySettings(w, h, d, hz, f);
  EXPECT_EQ(w + h + d + hz + f, 0) << "a closed context reports zeros";
  EXPECT_EQ(CurrentGraphicsWidth(), 96);
}

TEST_F(GLContexts, ModesComeFromTheDisplay) {
  std::vector<TDisplayMode> display = ListDisplayModes();
  ASSERT_FALSE(display.empty());
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), GFX_BACKBUFFER);
  EXPECT_EQ(GraphicsModeCount(), static_cast<int32_t>(display.size()));
  const TDisplayMode& m = display[0];
  EXPECT_EQ(HasGraphicsMode(m.Width, m.Height, 0, 0), 1);
  // A zero argument matches anything, so this asks for the colour depth alone.
  EXPECT_EQ(HasGraphicsMode(0, 0, m.BitsPerPixel, 0), 1);
  // Relies on the display listing no mode exactly one pixel wider than its first.
  EXPECT_EQ(HasGraphicsMode(m.Width + 1, 0, 0, 0), 0);
  EXPECT_GE(m.BitsPerPixel, 16);
}

TEST_F(GLContexts, AttachedContextFollowsTheWindowSizeAndLeavesTheWindow) {
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), GFX_BACKBUFFER);
  TWindowDesc desc;
  desc.Width = 300;
  desc.Height = 200;
  desc.Flags = WINDOW_FLAG_OPENGL;
  TPlatformWindow window(desc);
  ShowPlatformWindow(window.Handle());
  TRef<TGraphics> g = AttachGraphicsContext(window.Handle(), 0);
  ASSERT_FALSE(g == nullptr);
  int32_t w = 0, h = 0, d = 0, hz = 0, f = 0;
  g->QuerySettings(w, h, d, hz, f);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(f, GFX_BACKBUFFER);
  ResizePlatformWindow(window.Handle(), 400, 250);
  // The new size arrives through window messages, so they are pumped while the query is repeated.
  // The lambda writes to w and h by reference, which leaves the latest answer for the checks
  // below.
  PumpUntil([&] {
    g->QuerySettings(w, h, d, hz, f);
    return w == 400;
  });
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 250);
  CloseGraphicsContext(g);
  // Closing an attached context must spare the window, which belongs to the TPlatformWindow above.
  EXPECT_TRUE(IsPlatformWindow(window.Handle()));

  // A window described without WINDOW_FLAG_OPENGL cannot take a context: attaching answers null.
  TWindowDesc plain;
  TPlatformWindow noGL(plain);
  EXPECT_TRUE(AttachGraphicsContext(noGL.Handle(), 0) == nullptr);
}

TEST_F(GLContexts, FullScreenChangesTheModeWithTheFocusAndRestoresItWithout) {
  std::vector<TDisplayMode> display = ListDisplayModes();
  ASSERT_FALSE(display.empty());
  const TDisplayMode& m = display[0];
  // The display cannot take 16 bits and reports no 60 Hz: both fall back to what it has.
  TRef<TGraphics> g = OpenGLGraphics(m.Width, m.Height, 16, m.Hertz != 0 ? m.Hertz + 1 : 60, 0);
  ASSERT_FALSE(g == nullptr);
  TWindowHandle window = WindowOf(g);
  EXPECT_EQ(FullScreenGLWindow(), window) << "the mode changes as the window is shown";
  // The window system's own report of the focus, when it comes, changes nothing.
  EXPECT_TRUE(PumpUntil([&] { return ActiveWindow() == window; }));
  EXPECT_EQ(FullScreenGLWindow(), window);
  int32_t x = -1, y = -1, w = 0, h = 0;
  PlatformWindowClientRect(window, x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, m.Width);
  EXPECT_EQ(h, m.Height);
  int32_t px = -1, py = -1;
  ASSERT_TRUE(GetPointerPosition(px, py));
  EXPECT_EQ(px, m.Width / 2) << "the pointer starts in the middle of the screen";
  EXPECT_EQ(py, m.Height / 2);

  SendWindowMessage(window, WMSG_KILL_FOCUS, 0, 0);
  EXPECT_EQ(FullScreenGLWindow(), 0u);
  SendWindowMessage(window, WMSG_SET_FOCUS, 0, 0);
  EXPECT_EQ(FullScreenGLWindow(), window);
  CloseGraphics();
  EXPECT_EQ(FullScreenGLWindow(), 0u) << "destroying the window gives the desktop back";
}

TEST_F(GLContexts, FullScreenSizeTheDisplayLacksIsServedScaled) {
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), GFX_BACKBUFFER);
  std::vector<TDisplayMode> display = ListDisplayModes();
  ASSERT_FALSE(display.empty());
  // One pixel less each way, for example 1919 by 1079 on a 1920 by 1080 display, gives a size the
  // display is not expected to offer.
  const int32_t width = display[0].Width - 1, height = display[0].Height - 1;
  // The rate is dropped as for a real mode change: a scaled window has the desktop's.
  TRef<TGraphics> g = OpenGraphics(width, height, 32, display[0].Hertz + 1, 0);
  ASSERT_FALSE(g == nullptr);
  EXPECT_EQ(FullScreenGLWindow(), WindowOf(g));
  EXPECT_EQ(CurrentGraphicsWidth(), width);
  EXPECT_EQ(CurrentGraphicsHeight(), height);
  // Framebuffer 0 is the window's own in OpenGL; another number means that drawing goes to a
  // separate framebuffer of the requested size.
  EXPECT_NE(ScreenFramebuffer(), 0u);
  CloseGraphics();
  EXPECT_EQ(FullScreenGLWindow(), 0u);
}

TEST_F(GLContexts, ToggleSwitchesToTheSharedContextAndBack) {
  TRef<TGraphics> g = OpenGLGraphics(64, 64, 0, 0, 0);
  TRef<TGLGraphicsDriver> driver = GetGLGraphicsDriver();
  ASSERT_TRUE(RecordOf(g)->renderContext.IsCurrent());
  // The first toggle must take the window's context off the thread, and the second must bring back
  // that same one.
  driver->ToggleSharedContext();
  EXPECT_FALSE(RecordOf(g)->renderContext.IsCurrent());
  driver->ToggleSharedContext();
  EXPECT_TRUE(RecordOf(g)->renderContext.IsCurrent());
}

}  // namespace
