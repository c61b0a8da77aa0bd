/*
 * Sends messages straight to the window procedure of an open 64 by 48 GL window and checks the
 * return value and the side effects: close requests, pointer capture and whether the window still
 * exists. The fixture takes the window handle from the native context, so a context must be open
 * before a message is sent.
 */
#include <gtest/gtest.h>

#include "graphics/gl_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_native.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "system/input.h"

namespace {

class GLWindowProcedure : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGLGraphicsModule();
    TRef<TGraphics> g = OpenGLGraphics(64, 48, 0, 0, 0);
    ASSERT_FALSE(g == nullptr);
    window = g.As<TGLGraphics>()->NativeContext->windowHandle;
    // The result is dropped on purpose: the call drains earlier close requests, so that a test
    // counts its own from 0.
    AppTerminateRequested();
  }
  void TearDown() override { CloseGraphics(); }

  TWindowHandle window = 0;
};

TEST_F(GLWindowProcedure, RefusesTheScreenSaverAndMonitorPowerSaving) {
  EXPECT_EQ(SendWindowMessage(window, WMSG_SYS_COMMAND, SYSCMD_SCREENSAVE, 0), 1);
  EXPECT_EQ(SendWindowMessage(window, WMSG_SYS_COMMAND, SYSCMD_MONITORPOWER, 0), 1);
  // Another system command gets 0, so the refusal is limited to the two commands above.
  EXPECT_EQ(SendWindowMessage(window, WMSG_SYS_COMMAND, 0xF020, 0), 0);
}

TEST_F(GLWindowProcedure, CloseIsReportedButTheWindowStays) {
  EXPECT_EQ(SendWindowMessage(window, WMSG_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsPlatformWindow(window));
  EXPECT_EQ(AppTerminateRequested(), 1);
}

TEST_F(GLWindowProcedure, AltF4AsksToCloseAndOtherAltKeysAreSwallowed) {
  SendWindowMessage(window, WMSG_SYS_KEY_DOWN, 'A', MakeKeyParam(0x1E, false, false, false, true));
  EXPECT_EQ(AppTerminateRequested(), 0);
  SendWindowMessage(window, WMSG_SYS_KEY_DOWN, VKEY_F4,
                    MakeKeyParam(0x3E, false, false, false, true));
  EXPECT_EQ(AppTerminateRequested(), 1);
  EXPECT_TRUE(IsPlatformWindow(window));
}

TEST_F(GLWindowProcedure, ButtonsCaptureThePointerInAWindow) {
  SendWindowMessage(window, WMSG_RBUTTON_DOWN, MK_RBUTTON, MakePointParam(3, 4));
  // With the capture held, the button's release reaches this window even if the pointer has left
  // it.
  EXPECT_EQ(PointerCapture(), window);
  SendWindowMessage(window, WMSG_RBUTTON_UP, 0, MakePointParam(3, 4));
  EXPECT_EQ(PointerCapture(), 0u);
}

TEST_F(GLWindowProcedure, WindowsOfOtherCodeGetDefaultHandling) {
  TWindowDesc desc;
  desc.Procedure = GLWindowProc;
  // This window shares the procedure but has no GL context, so the screen saver command that
  // returns 1 for the fixture's window returns 0 here.
  TPlatformWindow stranger(desc);
  EXPECT_EQ(SendWindowMessage(stranger.Handle(), WMSG_SYS_COMMAND, SYSCMD_SCREENSAVE, 0), 0);
  EXPECT_EQ(AppTerminateRequested(), 0) << "no events for a window without a context";
}

}  // namespace
