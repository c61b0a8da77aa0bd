/*
 * Checks the window system's messages without a display: parameter packing, the queue, focus,
 * keys, pointer and message boxes. The fixture's windows use Record as their procedure, which
 * notes each message in a shared list and passes it on to the default handling. Queued messages
 * reach that list only when Pump takes and dispatches them, while sent ones are noted at once. A
 * test therefore acts, calls Pump, and then looks at the list for the details of what Pump
 * returned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/window_system.h"

namespace {

// Emptied by SetUp and at the start of each Pump, so indexes into it refer to the latest Pump and
// to anything sent directly since.
std::vector<TWindowMessage> received;

// The message is noted before the default handling runs, so messages caused by that handling come
// after their cause in the list.
int32_t Record(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
  received.push_back(TWindowMessage{window, message, wParam, lParam});
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

class WindowMessages : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    received.clear();
  }

  // Windows left open would take the pointer messages of the tests after this one.
  void TearDown() override {
    // Capture goes first, and the final Pump empties the queue, so that neither reaches the next
    // test.
    ReleasePointerCapture();
    // Tests may have destroyed some of their windows already, so each handle is checked first.
    for (TWindowHandle window : made_)
      if (IsPlatformWindow(window)) DestroyPlatformWindow(window);
    Pump();
  }

  // The position and size are those of the client area. The window is shown at once and remembered
  // for TearDown.
  TWindowHandle MakeWindow(int32_t x, int32_t y, int32_t w, int32_t h) {
    TWindowDesc desc;
    desc.X = x;
    desc.Y = y;
    desc.Width = w;
    desc.Height = h;
    desc.Procedure = Record;
    TWindowHandle window = CreatePlatformWindow(desc);
    ShowPlatformWindow(window);
    made_.push_back(window);
    return window;
  }

  // Takes and dispatches everything pending; returns the message ids in order.
  std::vector<uint32_t> Pump() {
    // Messages sent directly before this call are lost here, so a test that wants them must read
    // the list before pumping.
    received.clear();
    TWindowMessage m;
    while (PeekWindowMessage(m)) {
      // Translating comes before dispatching and adds the character message for a key. That
      // message is taken ahead of keys already waiting, which is why a WMSG_CHAR follows directly
      // after its own key.
      TranslateKeyMessage(m);
      DispatchWindowMessage(m);
    }
    std::vector<uint32_t> ids;
    // The ids come from what the procedure recorded, not from what was taken off the queue, so
    // nested messages such as WMSG_DESTROY are included.
    for (const auto& r : received) ids.push_back(r.Message);
    return ids;
  }

 private:
  std::vector<TWindowHandle> made_;
};

// x is the low half and y the high half: -5 is FFFB and 300 is 012C, giving 012CFFFB. Reading must
// extend the sign, or -5 would come back as 65531.
TEST(MessageParams, PointsAreSignedSixteenBitHalves) {
  int32_t p = MakePointParam(-5, 300);
  EXPECT_EQ(PointParamX(p), -5);
  EXPECT_EQ(PointParamY(p), 300);
  EXPECT_EQ(static_cast<uint32_t>(p), 0x012CFFFBu);
  EXPECT_EQ(PointParamY(MakePointParam(7, -32768)), -32768);
}

// The low 16 bits hold a count of 1 and the next 8 the scan code. Above them, bit 24 marks an
// extended key, 29 Alt, 30 a key that was already down and 31 a release.
TEST(MessageParams, KeyParamBitLayout) {
  uint32_t p = static_cast<uint32_t>(MakeKeyParam(0x38, true, true, false, true));
  EXPECT_EQ(p & 0xFFFF, 1u);
  EXPECT_EQ((p >> 16) & 0xFF, 0x38u);
  EXPECT_NE(p & (1u << 24), 0u);
  EXPECT_NE(p & (1u << 29), 0u);
  EXPECT_NE(p & (1u << 30), 0u);
  EXPECT_EQ(p & (1u << 31), 0u);
  EXPECT_NE(static_cast<uint32_t>(MakeKeyParam(1, false, true, true)) & (1u << 31), 0u);
}

TEST_F(WindowMessages, WindowHasExactClientRectAndStaleHandlesAnswerFalse) {
  TWindowHandle w = MakeWindow(32, 40, 800, 600);
  ASSERT_NE(w, 0u);
  int32_t x, y, width, height;
  ASSERT_TRUE(PlatformWindowClientRect(w, x, y, width, height));
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_TRUE(IsPlatformWindowVisible(w));
  int32_t cx = 10, cy = 20;
  // The client origin is added to the point: 32 + 10 = 42 and 40 + 20 = 60.
  ASSERT_TRUE(ClientToScreen(w, cx, cy));
  EXPECT_EQ(cx, 42);
  EXPECT_EQ(cy, 60);
  DestroyPlatformWindow(w);
  EXPECT_FALSE(IsPlatformWindow(w));
  EXPECT_FALSE(PlatformWindowClientRect(w, x, y, width, height));
  EXPECT_EQ(SendWindowMessage(w, WMSG_PAINT, 0, 0), 0);
}

TEST_F(WindowMessages, MovingAndResizingReportTheNewPlace) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  SetPlatformWindowTitle(w, Str("Title"));
  EXPECT_EQ(PlatformWindowTitle(w), Str("Title"));
  ASSERT_TRUE(MovePlatformWindow(w, 5, -7));
  ASSERT_TRUE(ResizePlatformWindow(w, 640, 480));
  // A refused resize must leave no message behind; the Pump below expects just one WMSG_SIZE.
  EXPECT_FALSE(ResizePlatformWindow(w, 0, 480));
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_MOVE, WMSG_SIZE}));
  EXPECT_EQ(PointParamY(received[0].LParam), -7);
  EXPECT_EQ(PointParamX(received[1].LParam), 640);
  EXPECT_EQ(PointParamY(received[1].LParam), 480);
  int32_t x, y, width, height;
  ASSERT_TRUE(PlatformWindowClientRect(w, x, y, width, height));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(width, 640);
  HidePlatformWindow(w);
  EXPECT_FALSE(IsPlatformWindowVisible(w));
}

TEST_F(WindowMessages, WindowsOfNoSizeAreRefused) {
  TWindowDesc desc;
  desc.Width = 0;
  EXPECT_EQ(CreatePlatformWindow(desc), 0u);
  desc.Width = 10;
  desc.Height = -1;
  EXPECT_EQ(CreatePlatformWindow(desc), 0u);
}

// WMSG_DESTROY is sent directly, so it is read before Pump clears the list. The paint message
// queued for the destroyed window goes with it, while the one for the other window still arrives.
TEST_F(WindowMessages, DestroySendsDestroyAndDropsQueuedMessages) {
  TWindowHandle a = MakeWindow(0, 0, 10, 10);
  TWindowHandle b = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(a, WMSG_PAINT, 0, 0);
  PostWindowMessage(b, WMSG_PAINT, 0, 0);
  DestroyPlatformWindow(a);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Message, WMSG_DESTROY);
  EXPECT_EQ(received[0].Window, a);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_PAINT});
  EXPECT_EQ(received[0].Window, b);
}

// Record hands WMSG_CLOSE to the default procedure, which destroys the window, so WMSG_DESTROY is
// recorded while the close is still being handled.
TEST_F(WindowMessages, CloseDestroysOnlyThroughTheDefaultProcedure) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(w, WMSG_CLOSE, 0, 0);
  EXPECT_EQ((Pump()), (std::vector<uint32_t>{WMSG_CLOSE, WMSG_DESTROY}));
  EXPECT_FALSE(IsPlatformWindow(w));
}

TEST_F(WindowMessages, OwnerDestroysItsWindow) {
  TWindowHandle handle;
  {
    TWindowDesc desc;
    TPlatformWindow owner(desc);
    handle = owner.Handle();
    EXPECT_TRUE(IsPlatformWindow(handle));
  }
  EXPECT_FALSE(IsPlatformWindow(handle));
}

// Escape types character 27 and Return 13, but the letter A alone types no control character. With
// Alt held, both the key and its character use the SYS forms.
TEST_F(WindowMessages, KeyMessagesTypeControlCharacters) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_ESCAPE, MakeKeyParam(0x01, false, false, false));
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_A, MakeKeyParam(0x1E, false, false, false));
  PostWindowMessage(w, WMSG_SYS_KEY_DOWN, VKEY_RETURN,
                    MakeKeyParam(0x1C, false, false, false, true));
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_KEY_DOWN, WMSG_CHAR, WMSG_KEY_DOWN,
                                           WMSG_SYS_KEY_DOWN, WMSG_SYS_CHAR}));
  EXPECT_EQ(received[1].WParam, 27u);
  EXPECT_EQ(received[4].WParam, 13u);
}

// The same letter key is pressed before and after Control, and only the second press types a
// character: C is the third letter, so its code is 3. Control with the digit 2 types nothing.
TEST_F(WindowMessages, ControlWithALetterTypesItsControlCharacter) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_A + 2, MakeKeyParam(0x2E, false, false, false));
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_CONTROL, MakeKeyParam(0x1D, false, false, false));
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_A + 2, MakeKeyParam(0x2E, false, false, false));
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_0 + 2, MakeKeyParam(0x03, false, false, false));
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_KEY_DOWN, WMSG_KEY_DOWN, WMSG_KEY_DOWN, WMSG_CHAR,
                                           WMSG_KEY_DOWN}));
  EXPECT_EQ(received[3].WParam, 3u) << "Control+C";
}

// Both Shift keys post the same VKEY_SHIFT, and the scan code tells them apart: 2A is the left
// one, 36 the right. For Alt the extended flag makes it the right one. The shared code counts as
// held while either side is down, and a code outside the key range is never held.
TEST_F(WindowMessages, KeyStateFollowsTakenMessagesAndTellsSidesApart) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_SHIFT, MakeKeyParam(0x2A, false, false, false));
  EXPECT_FALSE(IsKeyHeld(VKEY_SHIFT)) << "a key counts as held once its message is taken";
  Pump();
  EXPECT_TRUE(IsKeyHeld(VKEY_SHIFT));
  EXPECT_TRUE(IsKeyHeld(VKEY_LSHIFT));
  EXPECT_FALSE(IsKeyHeld(VKEY_RSHIFT));
  PostWindowMessage(w, WMSG_KEY_DOWN, VKEY_SHIFT, MakeKeyParam(0x36, false, false, false));
  PostWindowMessage(w, WMSG_KEY_UP, VKEY_SHIFT, MakeKeyParam(0x2A, false, true, true));
  Pump();
  EXPECT_TRUE(IsKeyHeld(VKEY_SHIFT)) << "the right Shift is still held";
  EXPECT_FALSE(IsKeyHeld(VKEY_LSHIFT));
  PostWindowMessage(w, WMSG_KEY_UP, VKEY_SHIFT, MakeKeyParam(0x36, false, true, true));
  PostWindowMessage(w, WMSG_SYS_KEY_DOWN, VKEY_MENU, MakeKeyParam(0x38, true, false, false, true));
  Pump();
  EXPECT_FALSE(IsKeyHeld(VKEY_SHIFT));
  EXPECT_TRUE(IsKeyHeld(VKEY_MENU));
  EXPECT_TRUE(IsKeyHeld(VKEY_RMENU));
  EXPECT_FALSE(IsKeyHeld(VKEY_LMENU));
  EXPECT_FALSE(IsKeyHeld(300));
}

// WMSG_ACTIVATE_APP appears only when focus enters or leaves the program, with 1 or 0 as its
// WParam; moving between two of its own windows gives just the kill and set pair. SetFocusWindow
// returns the window that had focus before.
TEST_F(WindowMessages, FocusChangesReportActivationOfTheProgram) {
  TWindowHandle a = MakeWindow(0, 0, 10, 10);
  TWindowHandle b = MakeWindow(0, 0, 10, 10);
  SetFocusWindow(a);
  EXPECT_EQ(FocusWindow(), a);
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_ACTIVATE_APP, WMSG_SET_FOCUS}));
  EXPECT_EQ(received[0].WParam, 1u);
  EXPECT_EQ(SetFocusWindow(b), a);
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_KILL_FOCUS, WMSG_SET_FOCUS}));
  EXPECT_EQ(received[0].Window, a);
  EXPECT_EQ(received[1].Window, b);
  SetFocusWindow(0);
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_ACTIVATE_APP, WMSG_KILL_FOCUS}));
  EXPECT_EQ(received[0].WParam, 0u);
  EXPECT_EQ(ActiveWindow(), 0u);
}

// Arming twice before leaving still gives one notice, and giving it uses up the arming. Move
// positions are relative to the client area: 120 - 100 = 20 and 130 - 100 = 30.
TEST_F(WindowMessages, LeaveTrackingGivesOneNoticePerArming) {
  TWindowHandle w = MakeWindow(100, 100, 50, 50);
  SetPointerPosition(120, 130);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_MOUSE_MOVE});
  EXPECT_EQ(PointParamX(received[0].LParam), 20);
  EXPECT_EQ(PointParamY(received[0].LParam), 30);
  TrackPointerLeave(w);
  TrackPointerLeave(w);
  SetPointerPosition(10, 10);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_MOUSE_LEAVE});
  SetPointerPosition(120, 120);
  SetPointerPosition(10, 10);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_MOUSE_MOVE}) << "not armed again";
  TrackPointerLeave(w);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_MOUSE_LEAVE}) << "armed while outside: at once";
}

// Without capture a move outside the window gives no message. With it the window gets the move in
// its own coordinates, which may be negative: 90 - 100 = -10 and 95 - 100 = -5.
TEST_F(WindowMessages, CaptureSendsPointerMovesOutsideTheWindow) {
  TWindowHandle w = MakeWindow(100, 100, 50, 50);
  SetPointerPosition(5, 5);
  EXPECT_TRUE(Pump().empty());
  EXPECT_EQ(CapturePointer(w), 0u);
  SetPointerPosition(90, 95);
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_MOUSE_MOVE});
  EXPECT_EQ(PointParamX(received[0].LParam), -10);
  EXPECT_EQ(PointParamY(received[0].LParam), -5);
  ReleasePointerCapture();
  EXPECT_EQ(PointerCapture(), 0u);
  // Takes the capture again and destroys the window while it holds it. CapturePointer returns the
  // previous holder, which must be 0 after the release above.
  DestroyPlatformWindow(CapturePointer(w) == 0 ? w : 0);
  EXPECT_EQ(PointerCapture(), 0u) << "destroying the window ends its capture";
}

// The count runs 0, -1, -2, -1, 0, so two hides need two shows. The calls balance, which leaves
// the pointer shown.
TEST_F(WindowMessages, PointerDisplayCounterShowsAtZeroAndAbove) {
  EXPECT_TRUE(IsPointerShown());
  EXPECT_EQ(ShowPointerCount(false), -1);
  EXPECT_FALSE(IsPointerShown());
  EXPECT_EQ(ShowPointerCount(false), -2);
  EXPECT_EQ(ShowPointerCount(true), -1);
  EXPECT_EQ(ShowPointerCount(true), 0);
  EXPECT_TRUE(IsPointerShown());
}

// Waiting only reports that a message is there and does not take it, so the Pump at the end still
// gets the paint message.
TEST_F(WindowMessages, WaitReturnsWhenAMessageIsPendingOrTheTimeIsUp) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  EXPECT_FALSE(WaitWindowInput(5));
  EXPECT_FALSE(WaitWindowInput(-1)) << "nothing can arrive without a display";
  PostWindowMessage(w, WMSG_PAINT, 0, 0);
  EXPECT_TRUE(WaitWindowInput(-1));
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_PAINT});
}

// The third argument of MakeKeyParam marks a repeat, and only a first press leads to WMSG_CLOSE,
// which the default procedure then turns into a destroy.
TEST_F(WindowMessages, AltF4AsksToCloseOncePerPress) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  PostWindowMessage(w, WMSG_SYS_KEY_DOWN, VKEY_F4, MakeKeyParam(0x3E, false, true, false, true));
  EXPECT_EQ(Pump(), std::vector<uint32_t>{WMSG_SYS_KEY_DOWN}) << "a repeat does nothing";
  PostWindowMessage(w, WMSG_SYS_KEY_DOWN, VKEY_F4, MakeKeyParam(0x3E, false, false, false, true));
  EXPECT_EQ(Pump(), (std::vector<uint32_t>{WMSG_SYS_KEY_DOWN, WMSG_CLOSE, WMSG_DESTROY}));
}

// Before an answer is set, a box gives 0. The second call passes a handle that belongs to no
// window, and its recorded style is the whole combination of the three flags, not just the
// buttons.
TEST_F(WindowMessages, HeadlessMessageBoxRecordsTheRequestAndGivesTheSetAnswer) {
  TWindowHandle w = MakeWindow(0, 0, 10, 10);
  EXPECT_EQ(ShowMessageBox(w, Str("Text"), Str("Caption"), MSGBOX_OK), 0);
  SetHeadlessMessageBoxAnswer(MSGBOX_ANSWER_YES);
  EXPECT_EQ(ShowMessageBox(w + 100, Str("Go?"), Str("Title"),
                           MSGBOX_YES_NO_CANCEL | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST),
            MSGBOX_ANSWER_YES);
  const TMessageBoxRequest& r = LastHeadlessMessageBox();
  EXPECT_EQ(r.Owner, 0u) << "a stale owner is no owner";
  EXPECT_EQ(r.Text, Str("Go?"));
  EXPECT_EQ(r.Caption, Str("Title"));
  EXPECT_EQ(r.Style, 0x40033u);
}

}  // namespace
