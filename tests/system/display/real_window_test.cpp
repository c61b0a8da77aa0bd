/*
 * Drives a real window on a private X server and checks what the input layer makes of it. Xdotool
 * sends keys and pointer actions from outside, PumpUntilEvent polls the platform, and the
 * RecordEvent hook copies the resulting events into the shared list that FindEvent searches. The
 * fixture makes a focused window for each test and empties that list last, so a test starts with
 * no events recorded. The server and its pointer are shared by the tests of one process, so a key
 * left held would reach the next test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "system/event.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/modules.h"
#include "system/native_system.h"
#include "system/system_driver.h"
#include "system/timer.h"
#include "tests/support/x_server.h"

namespace {

struct Seen {
  int32_t id, data, x, y;
};
std::vector<Seen> seen;

// Returns the data unchanged, because what a hook returns replaces the data of the chain.
TRef<TObject> RecordEvent(int32_t, TRef<TObject> data, TRef<TObject>) {
  if (auto e = data.As<TEvent>()) seen.push_back({e->Id, e->Data, e->X, e->Y});
  return data;
}

int32_t GraphicsWindowProc(TWindowHandle window, uint32_t message, uint32_t wParam,
                           int32_t lParam) {
  TranslateWindowMessage(window, message, wParam, lParam, nullptr);
  // The message has been translated by now; a close request stops here and does not reach the
  // default handling.
  if (message == WMSG_CLOSE) return 0;
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

// The X server now and then refuses a new connection: xdotool gets a few tries.
void Xdotool(const std::string& args) {
  std::string command = "xdotool " + args;
  int status = -1;
  for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
    if (attempt > 0) SleepMillis(50);
    status = std::system(command.c_str());
  }
  ASSERT_EQ(status, 0) << command;
}

// Finds the oldest match, so a test waiting for a second event of the same kind must clear the
// list first. The pointer leads into the vector: read it before more events are recorded.
const Seen* FindEvent(int32_t id, int32_t data) {
  for (const Seen& s : seen) {
    if (s.id == id && s.data == data) return &s;
  }
  return nullptr;
}

// Pumps until the event has been emitted or three seconds have passed.
const Seen* PumpUntilEvent(int32_t id, int32_t data = 0) {
  int32_t start = ElapsedMillis();
  while (ElapsedMillis() - start < 3000) {
    PollPlatform();
    if (const Seen* s = FindEvent(id, data)) return s;
    WaitWindowInput(20);
  }
  return nullptr;
}

// Keyboard focus and the pointer belong to a whole display: this test has an X server of its
// own, so that the windows of tests running alongside cannot take them away. It lives until the
// process ends, after the windows made on it.
const TXServer& PrivateDisplay() {
  static TXServer server("1024x768x24");
  return server;
}

// The window's client area is at 100,100 on the screen, 320 by 240 pixels.
class RealWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateDisplay().Started()) GTEST_SKIP() << "needs Xvfb";
    // Set before the window is made, so that it opens on the private server.
    setenv("DISPLAY", PrivateDisplay().Display().c_str(), 1);
    InitPolledInputModule();
    // Parks the pointer outside the window, which covers 100 to 419 across and 100 to 339 down, so
    // that entering it is something a test does itself.
    Xdotool("mousemove 700 600");
    TWindowDesc desc;
    desc.Title = Str("Input test window");
    desc.X = 100;
    desc.Y = 100;
    desc.Width = 320;
    desc.Height = 240;
    desc.Procedure = GraphicsWindowProc;
    window_.Reset(CreatePlatformWindow(desc));
    ASSERT_TRUE(window_);
    ShowPlatformWindow(window_.Handle());
    InsertHook(EventHookId(), RecordEvent, nullptr, 10);
    StartInputPolling(nullptr);
    ASSERT_TRUE(TakeFocus()) << "the window never got the focus";
    // Drops the events that showing and focusing the window caused.
    seen.clear();
  }

  // Each test inserts the hook again; left in, every event would be recorded once per test run
  // before it.
  void TearDown() override { DeleteHook(EventHookId(), RecordEvent, nullptr); }

  // Asks for the keyboard focus until the window has it; the display's first answer may come
  // before the window is ready for it.
  bool TakeFocus() {
    int32_t start = ElapsedMillis();
    // Asks again every 200 ms, for about three seconds in all; the inner loop pumps messages while
    // an answer is awaited.
    while (FocusWindow() != window_.Handle() && ElapsedMillis() - start < 3000) {
      SetFocusWindow(window_.Handle());
      int32_t asked = ElapsedMillis();
      while (FocusWindow() != window_.Handle() && ElapsedMillis() - asked < 200) {
        WaitWindowInput(20);
        PollPlatform();
      }
    }
    return FocusWindow() == window_.Handle();
  }

  // Keys go to the focused window: other programs on the display may have taken the focus.
  void Type(const std::string& args) {
    ASSERT_TRUE(TakeFocus());
    Xdotool(args);
  }

  // Destroyed with the fixture, after TearDown has removed the hook and before the static server
  // goes.
  TPlatformWindow window_;
};

// The window system's own account of the window, from xwininfo.
std::string WindowGeometry(const std::string& name) {
  // Prints the last field of the four matching lines, each followed by a space, hence the trailing
  // space in the expected text. The name stands in single quotes in the shell, so it must not
  // contain one.
  std::string command = "xwininfo -name '" + name + "' | awk '/Absolute upper-left X|" +
                        "Absolute upper-left Y|Width|Height/ {printf \"%s \", $NF}'";
  std::string out;
  for (int attempt = 0; attempt < 5 && out.empty(); ++attempt) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) continue;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST_F(RealWindow, ClientAreaHasExactlyTheAskedPlaceAndSize) {
  int32_t x, y, width, height;
  ASSERT_TRUE(PlatformWindowClientRect(window_.Handle(), x, y, width, height));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(WindowGeometry("Input test window"), "100 100 320 240 ");
}

TEST_F(RealWindow, KeysAndClicksReachThePolledState) {
  Type("key Escape");
  ASSERT_NE(PumpUntilEvent(EVT_KEY_UP, 27), nullptr);
  // Asking resets the count, so the second question gets 0.
  EXPECT_EQ(KeyWasHit(27), 1);
  EXPECT_EQ(KeyWasHit(27), 0);

  Type("keydown Shift_L");
  ASSERT_NE(PumpUntilEvent(EVT_KEY_DOWN, 160), nullptr);
  EXPECT_EQ(KeyIsDown(160), 1);
  EXPECT_EQ(KeyIsDown(161), 0);
  Type("keyup Shift_L");
  ASSERT_NE(PumpUntilEvent(EVT_KEY_UP, 160), nullptr);
  EXPECT_EQ(KeyIsDown(160), 0);
  // The hit was counted at the press and waits to be asked for, even after the release.
  EXPECT_EQ(KeyWasHit(160), 1);

  Type("key q");
  ASSERT_NE(PumpUntilEvent(EVT_KEY_UP, 'Q'), nullptr);
  EXPECT_EQ(KeyWasHit('Q'), 1);
  // Characters queue in typing order: Escape's 27 from the start of the test is still first, and
  // Shift added none.
  EXPECT_EQ(NextChar(), 27);
  EXPECT_EQ(NextChar(), 'q');

  Xdotool("mousemove 150 130 click 1");
  const Seen* down = PumpUntilEvent(EVT_MOUSE_DOWN, 1);
  ASSERT_NE(down, nullptr);
  // Client coordinates: 150 - 100 = 50 and 130 - 100 = 30.
  EXPECT_EQ(down->x, 50);
  EXPECT_EQ(down->y, 30);
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_UP, 1), nullptr);
  EXPECT_EQ(MouseWasHit(1), 1);
  EXPECT_EQ(MouseIsDown(1), 0);
  EXPECT_EQ(MousePosX(), 50);
  EXPECT_EQ(MousePosY(), 30);
  EXPECT_EQ(PointerCapture(), 0u);
}

TEST_F(RealWindow, KeysOfBothSidesAndTheExtendedKeysHaveTheirCodes) {
  const struct {
    const char* keysym;
    int32_t code;
  } keys[] = {{"Shift_R", 161}, {"Control_L", 162}, {"Control_R", 163}, {"Alt_L", 164},
              {"Alt_R", 165},   {"Up", 38},         {"Delete", 46},     {"KP_Enter", 13},
              {"F12", 123},     {"space", 32},      {"7", '7'},         {"Super_L", 91}};
  for (const auto& k : keys) {
    // Without this, the list would still hold the releases of the keys before.
    seen.clear();
    Type(std::string("key ") + k.keysym);
    EXPECT_NE(PumpUntilEvent(EVT_KEY_UP, k.code), nullptr) << k.keysym;
    EXPECT_EQ(KeyWasHit(k.code), 1) << k.keysym;
  }
}

TEST_F(RealWindow, HeldKeyRepeatsWithoutNewHits) {
  Type("keydown a");
  ASSERT_NE(PumpUntilEvent(EVT_KEY_DOWN, 'A'), nullptr);
  const Seen* repeat = PumpUntilEvent(EVT_KEY_REPEAT, 'A');
  // Released before the repeat is checked: a failed assertion leaves the test, and the key would
  // stay held on the shared server.
  Type("keyup a");
  ASSERT_NE(repeat, nullptr) << "the X server repeats a held key";
  ASSERT_NE(PumpUntilEvent(EVT_KEY_UP, 'A'), nullptr);
  EXPECT_EQ(KeyWasHit('A'), 1);
  // Counts up to the first other answer, which also ends the loop once the queue is empty. The
  // press gives one character and a repeat at least one more.
  int chars = 0;
  while (NextChar() == 'a') ++chars;
  EXPECT_GE(chars, 2) << "each repeat types the character again";
}

TEST_F(RealWindow, PointerHidesOverTheWindowAndLeavingIsReported) {
  HidePointer();
  EXPECT_TRUE(IsPointerShown()) << "the pointer is not over the window yet";
  Xdotool("mousemove 200 200");
  const Seen* enter = PumpUntilEvent(EVT_MOUSE_ENTER);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->x, 100);
  EXPECT_EQ(enter->y, 100);
  EXPECT_FALSE(IsPointerShown());

  Xdotool("mousemove 700 600");
  const Seen* leave = PumpUntilEvent(EVT_MOUSE_LEAVE);
  ASSERT_NE(leave, nullptr);
  // 700 - 100 = 600, well outside the 320 pixels of the client area: positions are not clipped to
  // the window.
  EXPECT_EQ(leave->x, 600) << "the pointer in the window's client coordinates";
  EXPECT_EQ(leave->y, 500);
  EXPECT_TRUE(IsPointerShown());
  EXPECT_EQ(TrackedWindow(), 0u);

  // Otherwise the first entry and leaving, still in the list, would satisfy the waits below.
  seen.clear();
  Xdotool("mousemove 200 200");
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_ENTER), nullptr) << "a second entry is tracked again";
  Xdotool("mousemove 700 600");
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_LEAVE), nullptr);
}

TEST_F(RealWindow, PointerPositionFollowsMovesByOtherPrograms) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(GetPointerPosition(x, y));
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 600);
  for (const char* move : {"mousemove 300 310", "mousemove 20 30"}) {
    Xdotool(move);
    ASSERT_TRUE(GetPointerPosition(x, y));
    // Rebuilds the command from the answer, so 300 and 310 must give back "mousemove 300 310".
    // These are screen coordinates, not the window's.
    EXPECT_EQ(std::string(move), "mousemove " + std::to_string(x) + " " + std::to_string(y));
  }
}

TEST_F(RealWindow, WheelAndMovePointer) {
  Xdotool("mousemove 200 200");
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_ENTER), nullptr);
  // X reports the wheel as buttons: 4 is a notch up, 5 a notch down.
  Xdotool("click 4");
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_WHEEL, 1), nullptr);
  Xdotool("click 5 click 5");
  // Waits for the total rather than an event, since both notches must arrive: 1 - 1 - 1 = -1.
  int32_t start = ElapsedMillis();
  while (MouseWheelTotal() != -1 && ElapsedMillis() - start < 3000) WaitWindowInput(20);
  EXPECT_EQ(MouseWheelTotal(), -1);

  // Takes client coordinates, so 10,20 becomes 110,120 on the screen.
  MovePointer(10, 20);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(GetPointerPosition(x, y));
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 120);
  ASSERT_NE(PumpUntilEvent(EVT_MOUSE_MOVE), nullptr);
  // The wait above may be met by a move recorded earlier, so this one waits for the new position
  // itself.
  start = ElapsedMillis();
  while (MousePosX() != 10 && ElapsedMillis() - start < 3000) WaitWindowInput(20);
  EXPECT_EQ(MousePosY(), 20);
}

TEST_F(RealWindow, ButtonReleasedOutsideStillReachesTheWindow) {
  Xdotool("mousemove 200 200 mousedown 1");
  const Seen* down = PumpUntilEvent(EVT_MOUSE_DOWN, 1);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(PointerCapture(), window_.Handle());
  // The release happens at client 500,400, beyond the window's 320 by 240, and would go elsewhere
  // without the capture.
  Xdotool("mousemove 600 500 mouseup 1");
  const Seen* up = PumpUntilEvent(EVT_MOUSE_UP, 1);
  ASSERT_NE(up, nullptr) << "the press captured the pointer";
  EXPECT_EQ(up->x, 500);
  EXPECT_EQ(up->y, 400);
  EXPECT_EQ(MouseIsDown(1), 0);
  EXPECT_EQ(PointerCapture(), 0u);
  EXPECT_NE(FindEvent(EVT_MOUSE_LEAVE, 0), nullptr);
}

struct BoxCase {
  uint32_t style;
  const char* keys;
  int32_t answer;
};

TEST_F(RealWindow, MessageBoxAnswersThePressedButton) {
  const BoxCase cases[] = {
      {MSGBOX_OK_CANCEL | MSGBOX_ICON_WARNING, "Return", MSGBOX_ANSWER_OK},
      {MSGBOX_OK_CANCEL, "Escape", MSGBOX_ANSWER_CANCEL},
      {MSGBOX_YES_NO_CANCEL | MSGBOX_ICON_INFORMATION, "Escape", MSGBOX_ANSWER_CANCEL},
      {MSGBOX_OK, "Escape", MSGBOX_ANSWER_OK},
  };
  for (const BoxCase& c : cases) {
    // The box is modal: another thread waits for it to appear and sends it the key.
    std::thread presser([&c] {
      // Looks for the box by its caption up to 200 times, 0.05 seconds apart, then tries the key
      // up to five times. The key is sent to the box's own window id, so it does not depend on the
      // focus.
      std::string command =
          std::string("for i in $(seq 200); do ") +
          "id=$(xwininfo -name 'Box caption' 2>/dev/null | awk '/Window id:/ {print $4}'); " +
          "[ -n \"$id\" ] && break; sleep 0.05; done; " +
          "for j in 1 2 3 4 5; do xdotool key --window \"$id\" " + c.keys +
          " && exit 0; sleep 0.05; done; exit 1";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    });
    EXPECT_EQ(ShowMessageBox(window_.Handle(), Str("Box text"), Str("Box caption"), c.style),
              c.answer)
        << c.keys;
    // Joined within the iteration, because the thread refers to this iteration's case.
    presser.join();
  }
}

}  // namespace
