// Full screen at a size the display cannot switch to: the picture is drawn at exactly that size
// and shown scaled to fit the desktop, on black.
#include <gtest/gtest.h>

#include <vector>

#include "desktop.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_native.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "pixmap/pixmap.h"
#include "platform/display_modes.h"
#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/opengl.h"
// After gl.h, which it extends.
#include <GL/glext.h>

#include "platform/pointer.h"
#include "platform/scaled_window.h"
#include "system/input.h"
#include "system/system_driver.h"
#include "system/timer.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;

// Takes the first listed mode as the desktop and works out where the scaled picture belongs before
// anything is opened. The tests then compare the window and the screen with that fit.
class ScaledFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGLGraphicsModule();
    std::vector<TDisplayMode> modes = ListDisplayModes();
    ASSERT_FALSE(modes.empty());
    desktop = modes[0];
    for (const TDisplayMode& m : modes) {
      // A display that offers 320 by 200 could switch to it and nothing would be scaled. The skip
      // leaves SetUp before fit is set, and the test body does not run.
      if (m.Width == kWidth && m.Height == kHeight) GTEST_SKIP() << "the display has the size";
    }
    fit = FitPicture(kWidth, kHeight, desktop.Width, desktop.Height);
  }
  void TearDown() override { CloseGraphics(); }

  // Returns 0 when no graphics could be opened, so callers check the handle before using it.
  TWindowHandle Open() {
    TRef<TGraphics> g = OpenGLGraphics(kWidth, kHeight, 32, 0, 0);
    return g == nullptr ? 0 : g.As<TGLGraphics>()->NativeContext->windowHandle;
  }

  TDisplayMode desktop;
  TPictureFit fit;
};

// Handles pending platform events before testing the condition, since those events are what change
// the state it looks at. Between tries it waits for input in short steps instead of spinning, and
// it tests once more after the time is up. A condition that stays false turns it into a pump of
// fixed length.
template <class Condition>
bool PumpUntil(Condition condition, int32_t millis = 3000) {
  int32_t start = ElapsedMillis();
  while (ElapsedMillis() - start < millis) {
    PollPlatform();
    if (condition()) return true;
    WaitWindowInput(20);
  }
  return condition();
}

struct Rgb {
  int r, g, b;
};

Rgb ScreenAt(const TRef<TPixmap>& p, int x, int y) {
  uint32_t argb = p->GetPixel(x, y);
  // Splits the packed colour and drops the alpha: 0xFF0000FF gives red 0, green 0, blue 255.
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

// Clears one pixel of the picture, counted from its top-left corner, to a colour.
void SetPixel(int32_t x, int32_t y, float r, float g, float b) {
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the scissor box, which is what limits it to one pixel. GL counts rows from the
  // bottom, so y = 20 becomes row 200 - 1 - 20 = 179.
  glScissor(x, kHeight - 1 - y, 1, 1);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(ScaledFullScreen, DrawsAtTheRequestedSizeAndShowsItScaledOnBlack) {
  TWindowHandle window = Open();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(FullScreenGLWindow(), window);
  EXPECT_EQ(CurrentGraphicsWidth(), kWidth);
  EXPECT_EQ(CurrentGraphicsHeight(), kHeight);
  int32_t x = -1, y = -1, w = 0, h = 0;
  ASSERT_TRUE(PlatformWindowClientRect(window, x, y, w, h));
  // The window sits where the scaled picture is on the desktop, yet its client area keeps the
  // unscaled 320 by 200, so the drawing code sees only the size it asked for.
  EXPECT_EQ(x, fit.X);
  EXPECT_EQ(y, fit.Y);
  EXPECT_EQ(w, kWidth) << "the client area is the picture";
  EXPECT_EQ(h, kHeight);
  // A framebuffer other than 0 means that drawing goes to an off-screen buffer and not to the
  // window's own, which is why the draw buffer is a colour attachment.
  ASSERT_NE(ScreenFramebuffer(), 0u);
  EXPECT_EQ(ScreenDrawnColorBuffer(), static_cast<uint32_t>(GL_COLOR_ATTACHMENT0));

  // Pixel-exact at the requested size: one white pixel among blue ones reads back as drawn.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SetPixel(10, 20, 1, 1, 1);
  // The far corner shows that the buffer reaches the last column and row.
  SetPixel(kWidth - 1, kHeight - 1, 1, 0, 0);
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Turns a position counted from the top into an offset in the bottom-up read: (10, 20) is row
  // 179, so byte (179 * 320 + 10) * 4 = 229160.
  auto at = [&](int px, int py) { return &pixels[((kHeight - 1 - py) * kWidth + px) * 4]; };
  EXPECT_EQ(at(10, 20)[0], 255);
  EXPECT_EQ(at(10, 20)[2], 255);
  // The neighbours must still be blue, with no red: any scaling or filtering at this stage would
  // spread the white pixel.
  EXPECT_EQ(at(11, 20)[0], 0);
  EXPECT_EQ(at(10, 21)[0], 0);
  EXPECT_EQ(at(9, 20)[2], 255);
  EXPECT_EQ(at(kWidth - 1, kHeight - 1)[0], 255);
  EXPECT_EQ(at(kWidth - 1, kHeight - 1)[2], 0);
  EXPECT_EQ(at(0, 0)[3], 255) << "no alpha buffer asked for: pixels read back opaque";
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);

  // The picture has to be presented before the desktop is captured, since the checks above read
  // only the buffer being drawn to.
  FlipGraphics(0);
  TRef<TPixmap> screen = DesktopPicture("scaled_full_screen");
  ASSERT_TRUE(screen != nullptr);
  ASSERT_EQ(screen->width, desktop.Width);
  Rgb middle = ScreenAt(screen, fit.X + fit.Width / 2, fit.Y + fit.Height / 2);
  EXPECT_EQ(middle.b, 255);
  EXPECT_EQ(middle.r, 0);
  // The bars: above and below, or left and right, of the picture.
  const int barX = fit.X > 0 ? fit.X / 2 : fit.Width / 2;
  // Picks a point inside a bar whichever way the shapes differ. With fit.X = 96 and fit.Y = 0, the
  // point is x = 48 at mid height, in the left bar, and its mirror image below falls in the right
  // one.
  const int barY = fit.Y > 0 ? fit.Y / 2 : fit.Height / 2;
  ASSERT_TRUE(fit.X > 0 || fit.Y > 0) << "the test wants a display of another shape";
  Rgb bar = ScreenAt(screen, barX, barY);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
  Rgb barFar = ScreenAt(screen, desktop.Width - 1 - barX, desktop.Height - 1 - barY);
  EXPECT_EQ(barFar.r + barFar.g + barFar.b, 0);
  // The white pixel, scaled, where the scale puts it.
  int32_t wx = 10, wy = 20;
  // Converts wx and wy in place from picture to desktop pixels. The surrounding blue also has full
  // blue, so only red and green tell the white pixel apart, and the limit of 200 leaves room for
  // blending at its edges.
  PictureToArea(fit, kWidth, kHeight, wx, wy);
  Rgb white = ScreenAt(screen, wx, wy);
  EXPECT_GT(white.r, 200) << wx << "," << wy;
  EXPECT_GT(white.g, 200);
}

// The pointer starts in the middle of the picture, wherever the scale shows it, also before the
// window system has reported that the new window has the focus.
TEST_F(ScaledFullScreen, OpeningPutsThePointerInTheMiddleOfThePicture) {
  TWindowHandle window = Open();
  ASSERT_NE(window, 0u);
  int32_t mx = kWidth / 2, my = kHeight / 2;
  ASSERT_TRUE(ClientToScreen(window, mx, my));
  int32_t px = -1, py = -1;
  EXPECT_TRUE(PumpUntil([&] { return GetPointerPosition(px, py) && px == mx && py == my; }))
      << "the pointer is at " << px << "," << py << ", the picture's middle at " << mx << "," << my;
}

TEST_F(ScaledFullScreen, ThePointerMapsBackToPictureCoordinates) {
  TWindowHandle window = Open();
  ASSERT_NE(window, 0u);
  // Where the system puts the pointer, in screen pixels, the game reads picture coordinates.
  struct {
    int32_t x, y;
  } points[] = {{0, 0}, {kWidth - 1, kHeight - 1}, {37, 151}};
  for (auto p : points) {
    int32_t sx = p.x, sy = p.y;
    // Converts in place. The points include both extreme corners, (0, 0) and (319, 199), where a
    // wrong scale or offset shows most.
    ASSERT_TRUE(ClientToScreen(window, sx, sy));
    ASSERT_TRUE(MoveSystemPointer(sx, sy));
    // The pointer moves outside this process and the news arrives as an event, so the position is
    // polled and not read once.
    EXPECT_TRUE(PumpUntil([&] { return MousePosX() == p.x && MousePosY() == p.y; }))
        << "at " << sx << "," << sy << " the game reads " << MousePosX() << "," << MousePosY();
  }
}

TEST_F(ScaledFullScreen, LosingTheFocusRestoresTheDesktopAndRegainingItShowsThePictureAgain) {
  TWindowHandle window = Open();
  ASSERT_NE(window, 0u);
  SendWindowMessage(window, WMSG_KILL_FOCUS, 0, 0);
  EXPECT_EQ(FullScreenGLWindow(), 0u);
  SendWindowMessage(window, WMSG_SET_FOCUS, 0, 0);
  EXPECT_EQ(FullScreenGLWindow(), window);
  // Changes to the window may take effect late, so events are pumped for 300 ms before its
  // rectangle is read.
  PumpUntil([] { return false; }, 300);
  int32_t x = -1, y = -1, w = 0, h = 0;
  ASSERT_TRUE(PlatformWindowClientRect(window, x, y, w, h));
  EXPECT_EQ(x, fit.X);
  EXPECT_EQ(y, fit.Y);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_NE(ScreenFramebuffer(), 0u);
}

TEST_F(ScaledFullScreen, ModesOfferUsualSizesUpToTheDesktop) {
  std::vector<TDisplayMode> modes = ListDisplayModes();
  bool has640 = false;
  for (const TDisplayMode& m : modes) {
    EXPECT_LE(m.Width, desktop.Width);
    EXPECT_LE(m.Height, desktop.Height);
    has640 |= m.Width == 640 && m.Height == 480;
  }
  // Checks both directions: 640 by 480 must be listed if the desktop can hold it, and must be
  // missing if it cannot.
  EXPECT_EQ(has640, desktop.Width >= 640 && desktop.Height >= 480);
  // Each offered size opens.
  for (const TDisplayMode& m : modes) {
    // Only the entries of 640 by 480 are opened, with the depth they list.
    if (m.Width != 640 || m.Height != 480) continue;
    TRef<TGraphics> g = OpenGLGraphics(m.Width, m.Height, m.BitsPerPixel, 0, 0);
    EXPECT_FALSE(g == nullptr);
    EXPECT_EQ(CurrentGraphicsWidth(), 640);
  }
}

}  // namespace
