#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "system/event.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/modules.h"
#include "system/native_system.h"
#include "system/system_driver.h"

namespace {

// Values copied out of an event, so they can be compared after it is gone. The source is a bare
// pointer and keeps nothing alive.
struct Seen {
  int32_t id, data, mods, x, y;
  TObject* source;
};
// Shared by the hook and the tests, in order of arrival. Tests clear it midway to look at the
// events of one step alone.
std::vector<Seen> seen;

// Records events and lets other data through unrecorded. It returns the data it was given, so
// recording changes nothing for the event.
TRef<TObject> RecordEvent(int32_t, TRef<TObject> data, TRef<TObject>) {
  if (auto e = data.As<TEvent>())
    seen.push_back({e->Id, e->Data, e->Mods, e->X, e->Y, e->Source.Get()});
  return data;
}

// The window procedure of a plain graphics window: every message becomes events with no source.
int32_t GraphicsWindowProc(TWindowHandle window, uint32_t message, uint32_t wParam,
                           int32_t lParam) {
  TranslateWindowMessage(window, message, wParam, lParam, nullptr);
  // A close request has been reported as an event by now and stops here, short of the default
  // handling; CloseRequestsTerminationOnce expects the window to exist afterwards.
  if (message == WMSG_CLOSE) return 0;
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Gives each test a shown window at 100, 100 with polling on for events of any source. Client
// coordinates are screen coordinates less 100, so a pointer at 150, 170 is read as 50, 70.
class PolledInput : public testing::Test {
 protected:
  void SetUp() override {
    // Chosen before the window is created, so that the window belongs to the headless system.
    UseHeadlessWindowSystem();
    InitPolledInputModule();
    TWindowDesc desc;
    desc.X = 100;
    desc.Y = 100;
    desc.Width = 200;
    desc.Height = 150;
    desc.Procedure = GraphicsWindowProc;
    window = CreatePlatformWindow(desc);
    ShowPlatformWindow(window);
    StartInputPolling(nullptr);
    InsertHook(EventHookId(), RecordEvent, nullptr, 10);
    // Last, so events raised while the window was created and shown are not counted by the test.
    seen.clear();
  }
  // The hook, the polling and the window last for the process; the next test starts its own.
  void TearDown() override {
    // A key left held would make the next test's press a repeat. (Shift, Control and Alt are
    // told apart by scan code; the tests that press them release them.)
    for (uint32_t vk = 1; vk < 256; ++vk) {
      // 0xA0 to 0xA5 are 160 to 165, the codes for the left and right keys in
      // SidesOfShiftControlAndAltAreToldApart.
      const bool modifier = (vk >= VKEY_SHIFT && vk <= VKEY_MENU) || (vk >= 0xA0 && vk <= 0xA5);
      if (!modifier && IsKeyHeld(static_cast<int32_t>(vk)))
        PostWindowMessage(window, WMSG_KEY_UP, vk, MakeKeyParam(0, false, true, true));
    }
    // The releases posted above take effect when pumped, so this must come before polling stops
    // and the window is destroyed.
    PollPlatform();
    DeleteHook(EventHookId(), RecordEvent, nullptr);
    StopInputPolling();
    DestroyPlatformWindow(window);
  }

  // Queues one key message; nothing happens until the next pump. Setting previous on a press marks
  // the key as already down, which makes it a repeat.
  void Key(uint32_t message, uint32_t vk, uint32_t scan, bool extended = false,
           bool previous = false) {
    // A release also carries the previous flag, since the key was down before it.
    bool release = message == WMSG_KEY_UP || message == WMSG_SYS_KEY_UP;
    PostWindowMessage(window, message, vk,
                      MakeKeyParam(scan, extended, previous || release, release));
  }
  // A press and its release, both still queued on return. Escape also yields character 27, as does
  // Control+A character 1, so a press can raise three events.
  void Press(uint32_t vk, uint32_t scan, bool extended = false) {
    Key(WMSG_KEY_DOWN, vk, scan, extended);
    Key(WMSG_KEY_UP, vk, scan, extended);
  }
  void Post(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
    PostWindowMessage(window, message, wParam, lParam);
  }
  std::vector<int32_t> SeenIds() {
    std::vector<int32_t> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }

  // ClosingTheWindowUnderThePointerLeavesIt puts a second window here; TearDown destroys whichever
  // one it holds.
  TWindowHandle window = 0;
};

// Hits add up until asked for, and asking sets them back to 0. The first query pumps all four
// messages, so it sees both presses and a key that is up again.
TEST_F(PolledInput, EscapeTwiceCountsTwoHitsThenNone) {
  Press(VKEY_ESCAPE, 0x01);
  Press(VKEY_ESCAPE, 0x01);
  EXPECT_EQ(KeyWasHit(27), 2);
  EXPECT_EQ(KeyWasHit(27), 0);
  EXPECT_EQ(KeyIsDown(27), 0);
}

// Three presses, the last two with the previous flag, give one hit and two repeat events, while
// the key counts as down until its release.
TEST_F(PolledInput, RepeatsRaiseNoHit) {
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E);
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E, false, true);
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E, false, true);
  EXPECT_EQ(KeyWasHit(VKEY_A), 1);
  EXPECT_EQ(KeyIsDown(VKEY_A), 1);
  EXPECT_EQ(SeenIds(), (std::vector<int32_t>{EVT_KEY_DOWN, EVT_KEY_REPEAT, EVT_KEY_REPEAT}));
  Key(WMSG_KEY_UP, VKEY_A, 0x1E);
  EXPECT_EQ(KeyIsDown(VKEY_A), 0);
  EXPECT_EQ(KeyWasHit(VKEY_A), 0);
}

struct KeyCodeCase {
  uint32_t message, vk, scan;
  bool extended;
  int32_t code;
};

// Shift's sides differ by scan code, 0x2A left and 0x36 right; Control's and Alt's share a scan
// code and differ by the extended flag. Other keys keep their code whatever the flag, as Return
// does with 13.
TEST_F(PolledInput, SidesOfShiftControlAndAltAreToldApart) {
  const KeyCodeCase cases[] = {
      {WMSG_KEY_DOWN, VKEY_SHIFT, 0x2A, false, 160},
      {WMSG_KEY_DOWN, VKEY_SHIFT, 0x36, false, 161},
      {WMSG_KEY_DOWN, VKEY_CONTROL, 0x1D, false, 162},
      {WMSG_KEY_DOWN, VKEY_CONTROL, 0x1D, true, 163},
      {WMSG_SYS_KEY_DOWN, VKEY_MENU, 0x38, false, 164},
      {WMSG_SYS_KEY_DOWN, VKEY_MENU, 0x38, true, 165},
      {WMSG_KEY_DOWN, VKEY_A, 0x1E, false, 65},
      {WMSG_KEY_DOWN, VKEY_LWIN, 0x5B, true, 91},
      {WMSG_KEY_DOWN, VKEY_UP, 0x48, true, 38},
      {WMSG_KEY_DOWN, VKEY_NUMPAD0 + 8, 0x48, false, 0x68},
      {WMSG_KEY_DOWN, VKEY_RETURN, 0x1C, true, 13},
  };
  for (const KeyCodeCase& c : cases) {
    Key(c.message, c.vk, c.scan, c.extended);
    EXPECT_EQ(KeyWasHit(c.code), 1) << c.code;
    EXPECT_EQ(KeyIsDown(c.code), 1) << c.code;
    // The translation is also called directly, so a wrong code can be told from a fault in the
    // message path.
    EXPECT_EQ(TranslateKeyCode(c.vk, MakeKeyParam(c.scan, c.extended, false, false)), c.code);
  }
  // Released again: the key state lasts for the process, and the next test starts with none.
  for (const KeyCodeCase& c : cases)
    Key(c.message == WMSG_SYS_KEY_DOWN ? WMSG_SYS_KEY_UP : WMSG_KEY_UP, c.vk, c.scan, c.extended);
  PollPlatform();
  for (const KeyCodeCase& c : cases) EXPECT_EQ(KeyIsDown(c.code), 0) << c.code;
}

// One side of Shift, Control or Alt, and what happens to it.
struct SideKey {
  uint32_t vk, scan;
  bool extended;
};
enum SideAction { DOWN, REPEAT, UP };
struct SideStep {
  SideAction action;
  SideKey key;
};

struct EitherSideCase {
  const char* name;
  std::vector<SideStep> steps;
  int32_t code;  // the either-side code asked about
  int32_t down;
  int32_t hits;
};

TEST_F(PolledInput, EitherSideCodesAreDownWhileASideIsAndHitOncePerPairPress) {
  const SideKey leftShift{VKEY_SHIFT, 0x2A, false};
  const SideKey rightShift{VKEY_SHIFT, 0x36, false};
  const SideKey leftControl{VKEY_CONTROL, 0x1D, false};
  const SideKey rightControl{VKEY_CONTROL, 0x1D, true};
  const SideKey leftAlt{VKEY_MENU, 0x38, false};
  const SideKey rightAlt{VKEY_MENU, 0x38, true};
  const EitherSideCase cases[] = {
      {"left Shift", {{DOWN, leftShift}}, KEY_SHIFT, 1, 1},
      {"right Shift", {{DOWN, rightShift}}, KEY_SHIFT, 1, 1},
      {"held with repeats", {{DOWN, leftShift}, {REPEAT, leftShift}}, KEY_SHIFT, 1, 1},
      {"pressed and let go", {{DOWN, leftShift}, {UP, leftShift}}, KEY_SHIFT, 0, 1},
      {"both sides", {{DOWN, leftShift}, {DOWN, rightShift}}, KEY_SHIFT, 1, 1},
      {"both, left let go",
       {{DOWN, leftShift}, {DOWN, rightShift}, {UP, leftShift}},
       KEY_SHIFT,
       1,
       1},
      {"both, left let go and pressed again",
       {{DOWN, leftShift}, {DOWN, rightShift}, {UP, leftShift}, {DOWN, leftShift}},
       KEY_SHIFT,
       1,
       1},
      {"both let go",
       {{DOWN, leftShift}, {DOWN, rightShift}, {UP, leftShift}, {UP, rightShift}},
       KEY_SHIFT,
       0,
       1},
      {"one side, then the other alone",
       {{DOWN, leftShift}, {UP, leftShift}, {DOWN, rightShift}},
       KEY_SHIFT,
       1,
       2},
      {"left Control", {{DOWN, leftControl}}, KEY_CONTROL, 1, 1},
      {"right Control", {{DOWN, rightControl}}, KEY_CONTROL, 1, 1},
      {"both Controls, right let go",
       {{DOWN, leftControl}, {DOWN, rightControl}, {UP, rightControl}},
       KEY_CONTROL,
       1,
       1},
      {"left Alt", {{DOWN, leftAlt}}, KEY_ALT, 1, 1},
      {"right Alt pressed and let go", {{DOWN, rightAlt}, {UP, rightAlt}}, KEY_ALT, 0, 1},
      {"both Alts let go",
       {{DOWN, leftAlt}, {DOWN, rightAlt}, {UP, rightAlt}, {UP, leftAlt}},
       KEY_ALT,
       0,
       1},
      {"Shift leaves Control alone", {{DOWN, leftShift}, {DOWN, rightShift}}, KEY_CONTROL, 0, 0},
  };
  const SideKey sides[] = {leftShift, rightShift, leftControl, rightControl, leftAlt, rightAlt};
  // Alt goes down and up through the system-key messages.
  const auto send = [this](SideAction action, const SideKey& key) {
    const bool alt = key.vk == VKEY_MENU;
    const uint32_t message = action == UP ? (alt ? WMSG_SYS_KEY_UP : WMSG_KEY_UP)
                                          : (alt ? WMSG_SYS_KEY_DOWN : WMSG_KEY_DOWN);
    Key(message, key.vk, key.scan, key.extended, action == REPEAT);
  };
  for (const EitherSideCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SideStep& step : c.steps) send(step.action, step.key);
    EXPECT_EQ(KeyIsDown(c.code), c.down);
    EXPECT_EQ(KeyWasHit(c.code), c.hits);
    // The events keep the code of the side.
    for (const Seen& e : seen) {
      if (e.id != EVT_KEY_DOWN && e.id != EVT_KEY_UP) continue;
      EXPECT_GE(e.data, KEY_LEFT_SHIFT);
      EXPECT_LE(e.data, KEY_RIGHT_ALT);
    }
    for (const SideKey& key : sides) send(UP, key);
    ClearKeyHits();
    seen.clear();
  }
}

// Codes 0 and 256 lie just outside the range 1 to 255 and raise no event at all. Asking for a code
// out of range answers 0.
TEST_F(PolledInput, KeyMessagesOutsideTheKeyRangeAreDropped) {
  Key(WMSG_KEY_DOWN, 0, 0x10);
  Key(WMSG_KEY_DOWN, 256, 0x10);
  PollPlatform();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(KeyWasHit(-1), 0);
  EXPECT_EQ(KeyIsDown(256), 0);
}

// The nine events are Shift down, Control down, three for A (down, character, up), Shift up, and
// three for A again. So seen[2] is A with both modifiers and seen[6] is A with Control alone.
TEST_F(PolledInput, ModifiersAreRefreshedByTheirOwnKeyMessages) {
  Key(WMSG_KEY_DOWN, VKEY_SHIFT, 0x2A);
  Key(WMSG_KEY_DOWN, VKEY_CONTROL, 0x1D, true);
  Press(VKEY_A, 0x1E);
  Key(WMSG_KEY_UP, VKEY_SHIFT, 0x2A);
  Press(VKEY_A, 0x1E);
  PollPlatform();
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen[0].mods, MODIFIER_SHIFT);
  EXPECT_EQ(seen[2].mods, MODIFIER_SHIFT | MODIFIER_CONTROL);
  EXPECT_EQ(seen[3].id, EVT_KEY_CHAR) << "Control+A types character 1";
  EXPECT_EQ(seen[3].data, 1);
  EXPECT_EQ(seen[6].mods, MODIFIER_CONTROL);
  EXPECT_EQ(ModifierBits(), MODIFIER_CONTROL);
  Key(WMSG_KEY_UP, VKEY_CONTROL, 0x1D, true);
  PollPlatform();
  EXPECT_EQ(ModifierBits(), 0);
}

// The turn is in the upper 16 bits, and 120 is one step. The total goes 1, then 1 - 2 = -1, and
// -60 adds 0, so it stays at -1. ClearMouseHits resets this total too.
TEST_F(PolledInput, WheelStepsOfOneHundredTwenty) {
  Post(WMSG_MOUSE_WHEEL, static_cast<uint32_t>(static_cast<uint16_t>(120)) << 16);
  EXPECT_EQ(MouseWheelTotal(), 1);
  // Narrowed to 16 bits before the shift: -240 becomes 0xFF10, and the message carries 0xFF100000.
  Post(WMSG_MOUSE_WHEEL, static_cast<uint32_t>(static_cast<uint16_t>(-240)) << 16);
  Post(WMSG_MOUSE_WHEEL, static_cast<uint32_t>(static_cast<uint16_t>(-60)) << 16);
  EXPECT_EQ(MouseWheelTotal(), -1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].data, -2);
  EXPECT_EQ(seen[2].data, 0) << "a part step truncates toward zero";
  ClearMouseHits();
  EXPECT_EQ(MouseWheelTotal(), 0);
}

// The press is still queued when ClearMouseHits is called, yet is not counted later, so clearing
// pumps first. It also forgets that the button is held, until a new press.
TEST_F(PolledInput, ClearMouseHitsCountsOnlyNewPresses) {
  Post(WMSG_LBUTTON_DOWN, MK_LBUTTON, MakePointParam(10, 20));
  ClearMouseHits();
  EXPECT_EQ(MouseWasHit(1), 0);
  EXPECT_EQ(MouseIsDown(1), 0);
  EXPECT_EQ(MousePosX(), 0) << "the position is not moved by clearing or by buttons";
  Post(WMSG_LBUTTON_UP, 0, MakePointParam(10, 20));
  Post(WMSG_LBUTTON_DOWN, MK_LBUTTON, MakePointParam(10, 20));
  EXPECT_EQ(MouseWasHit(1), 1);
  EXPECT_EQ(MouseIsDown(1), 1);
}

// A press captures the pointer, so the release at -30, 400, outside the window, is still reported
// with its signed position. Button 2 is the right one and 3 the middle one; numbers out of range
// answer 0.
TEST_F(PolledInput, ButtonsAndCapture) {
  Post(WMSG_RBUTTON_DOWN, MK_RBUTTON, MakePointParam(3, 4));
  PollPlatform();
  EXPECT_EQ(PointerCapture(), window);
  Post(WMSG_RBUTTON_UP, 0, MakePointParam(-30, 400));
  Post(WMSG_MBUTTON_DOWN, MK_MBUTTON, MakePointParam(1, 1));
  EXPECT_EQ(MouseWasHit(2), 1);
  EXPECT_EQ(MouseWasHit(3), 1);
  EXPECT_EQ(MouseIsDown(2), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].id, EVT_MOUSE_UP);
  EXPECT_EQ(seen[1].x, -30);
  EXPECT_EQ(seen[1].y, 400);
  EXPECT_EQ(MouseWasHit(4), 0);
  EXPECT_EQ(MouseIsDown(-1), 0);
}

// Entering is reported before the first move. On leaving, screen 20, 30 becomes -80, -70 in client
// coordinates, and no window is tracked any more.
TEST_F(PolledInput, MovesEnterAndLeaveTheWindow) {
  SetPointerPosition(150, 170);
  EXPECT_EQ(MousePosX(), 50);
  EXPECT_EQ(MousePosY(), 70);
  EXPECT_EQ(SeenIds(), (std::vector<int32_t>{EVT_MOUSE_ENTER, EVT_MOUSE_MOVE}));
  EXPECT_EQ(TrackedWindow(), window);
  seen.clear();
  SetPointerPosition(20, 30);
  PollPlatform();
  EXPECT_EQ(SeenIds(), std::vector<int32_t>{EVT_MOUSE_LEAVE});
  EXPECT_EQ(seen[0].x, -80) << "where the pointer is, in the window's client coordinates";
  EXPECT_EQ(seen[0].y, -70);
  EXPECT_EQ(TrackedWindow(), 0u);
}

// While the button holds the capture, the window still receives moves from outside. At x 250,
// beyond its width of 200, it first reports the leave and then the move, whose data 1 is the held
// left button.
TEST_F(PolledInput, CapturedMoveOutsideTheClientAreaLeavesTheWindow) {
  SetPointerPosition(150, 170);
  Post(WMSG_LBUTTON_DOWN, MK_LBUTTON, MakePointParam(50, 70));
  PollPlatform();
  seen.clear();
  Post(WMSG_MOUSE_MOVE, MK_LBUTTON, MakePointParam(250, 70));
  PollPlatform();
  EXPECT_EQ(SeenIds(), (std::vector<int32_t>{EVT_MOUSE_LEAVE, EVT_MOUSE_MOVE}));
  EXPECT_EQ(seen[1].data, 1);
  EXPECT_EQ(MousePosX(), 250);
}

// HidePointer is a lasting wish that takes effect on entering the window and is suspended on
// leaving it, until ShowPointer ends it.
TEST_F(PolledInput, PointerHidesOnlyOverTheWindow) {
  HidePointer();
  EXPECT_TRUE(IsPointerShown());
  SetPointerPosition(150, 170);
  PollPlatform();
  EXPECT_FALSE(IsPointerShown());
  SetPointerPosition(10, 10);
  PollPlatform();
  EXPECT_TRUE(IsPointerShown());
  SetPointerPosition(150, 170);
  PollPlatform();
  EXPECT_FALSE(IsPointerShown());
  ShowPointer();
  EXPECT_TRUE(IsPointerShown());
  // Adding one returns 1, so the count was 0 before, however often the pointer was hidden and
  // shown above.
  EXPECT_EQ(ShowPointerCount(true), 1) << "the count stays at 0 while shown";
  ShowPointerCount(false);  // back to 0 for the tests after this one
}

TEST_F(PolledInput, ClosingTheWindowUnderThePointerLeavesIt) {
  HidePointer();
  SetPointerPosition(150, 170);
  PollPlatform();
  ASSERT_EQ(TrackedWindow(), window);
  ASSERT_FALSE(IsPointerShown());
  seen.clear();
  // The leave event is raised during this call, with no pump needed, and carries the last
  // position.
  DestroyPlatformWindow(window);
  ASSERT_EQ(SeenIds(), std::vector<int32_t>{EVT_MOUSE_LEAVE});
  EXPECT_EQ(seen[0].x, 50) << "where the pointer was, in the closed window's coordinates";
  EXPECT_EQ(seen[0].y, 70);
  EXPECT_EQ(TrackedWindow(), 0u);
  EXPECT_TRUE(IsPointerShown()) << "hidden only over a tracked window";

  // The next window under the pointer is entered without a late leave for the closed one.
  TWindowDesc desc;
  desc.X = 100;
  desc.Y = 100;
  desc.Width = 200;
  desc.Height = 150;
  desc.Procedure = GraphicsWindowProc;
  // Kept in the fixture's member so that TearDown destroys it. The pointer is still to be hidden,
  // so entering this window hides it again.
  window = CreatePlatformWindow(desc);
  ShowPlatformWindow(window);
  seen.clear();
  SetPointerPosition(160, 170);
  PollPlatform();
  EXPECT_EQ(SeenIds(), (std::vector<int32_t>{EVT_MOUSE_ENTER, EVT_MOUSE_MOVE}));
  EXPECT_FALSE(IsPointerShown());
  ShowPointer();
}

// With the window focused, 5, 6 is taken from its corner at 100, 100 and lands on screen at 105,
// 106.
TEST_F(PolledInput, MovePointerTakesActiveWindowCoordinates) {
  MovePointer(5, 6);
  int32_t x, y;
  GetPointerPosition(x, y);
  EXPECT_EQ(x, 5) << "screen coordinates without an active window";
  SetFocusWindow(window);
  MovePointer(5, 6);
  GetPointerPosition(x, y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 106);
  EXPECT_EQ(MousePosX(), 5);
}

TEST_F(PolledInput, SourceFilterIgnoresOtherSources) {
  // SetUp started polling for every source, and a start while polling is on does not change the
  // filter, so it has to stop first.
  StopInputPolling();
  auto mine = MakeRef<TObject>();
  auto other = MakeRef<TObject>();
  StartInputPolling(mine);
  StartInputPolling(other);  // already on: the filter stays
  EmitNewEvent(EVT_KEY_DOWN, other, 27, 0, 0, 0, nullptr);
  Press(VKEY_ESCAPE, 0x01);  // the window reports with no source
  EmitNewEvent(EVT_MOUSE_DOWN, other, 1, 0, 0, 0, nullptr);
  EXPECT_EQ(KeyWasHit(27), 0);
  EXPECT_EQ(MouseWasHit(1), 0);
  EmitNewEvent(EVT_KEY_DOWN, mine, 27, 0, 0, 0, nullptr);
  EXPECT_EQ(KeyWasHit(27), 1);
}

// Losing activation clears held keys, hits and buttons. A key pressed while the application is
// suspended is not down after it returns either.
TEST_F(PolledInput, FocusLossForgetsKeysAndButtons) {
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E);
  Post(WMSG_LBUTTON_DOWN, MK_LBUTTON, 0);
  Post(WMSG_ACTIVATE_APP, 0);
  EXPECT_EQ(KeyIsDown(VKEY_A), 0);
  EXPECT_EQ(KeyWasHit(VKEY_A), 0);
  EXPECT_EQ(MouseIsDown(1), 0);
  EXPECT_EQ(ApplicationSuspended(), 1);
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E);
  Post(WMSG_ACTIVATE_APP, 1);
  EXPECT_EQ(ApplicationSuspended(), 0);
  EXPECT_EQ(KeyIsDown(VKEY_A), 0);
}

// Asking takes the request, so the second call answers 0.
TEST_F(PolledInput, CloseRequestsTerminationOnce) {
  Post(WMSG_CLOSE);
  EXPECT_EQ(AppTerminateRequested(), 1);
  EXPECT_EQ(AppTerminateRequested(), 0);
  EXPECT_TRUE(IsPlatformWindow(window));
}

// Escape's character 27 is queued ahead of the posted ones, and an empty queue gives 0. Of 300
// characters the first 256 are kept, 1000 to 1255, and the rest are dropped. ClearKeyHits empties
// this queue as well.
TEST_F(PolledInput, CharactersQueueUpToTwoHundredFiftySix) {
  Press(VKEY_ESCAPE, 0x01);
  Post(WMSG_CHAR, 'h');
  Post(WMSG_SYS_CHAR, 0xE9);
  EXPECT_EQ(NextChar(), 27);
  EXPECT_EQ(NextChar(), 'h');
  EXPECT_EQ(NextChar(), 0xE9);
  EXPECT_EQ(NextChar(), 0);
  for (int i = 0; i < 300; ++i) Post(WMSG_CHAR, 1000 + i);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(NextChar(), 1000 + i);
  EXPECT_EQ(NextChar(), 0);
  Post(WMSG_CHAR, 'x');
  ClearKeyHits();
  EXPECT_EQ(NextChar(), 0);
}

// Stopping clears the held key, and later presses are not entered. Stopping again is allowed,
// which TearDown relies on.
TEST_F(PolledInput, StoppedPollingLeavesTheTablesAlone) {
  Key(WMSG_KEY_DOWN, VKEY_A, 0x1E);
  PollPlatform();
  StopInputPolling();
  EXPECT_EQ(KeyIsDown(VKEY_A), 0);
  Key(WMSG_KEY_DOWN, VKEY_A + 1, 0x30);
  EXPECT_EQ(KeyWasHit(VKEY_A + 1), 0);
  StopInputPolling();
}

// A hook that asks for input while the pump runs gets its answer without the pump re-entering.
TRef<TObject> AskDuringPump(int32_t, TRef<TObject> data, TRef<TObject>) {
  if (auto e = data.As<TEvent>(); e && e->Id == EVT_KEY_DOWN && e->Data == 27) KeyWasHit(27);
  return data;
}

// If the query inside the hook pumped, A's events could be delivered before Escape's own were
// finished. The recorded order shows that Escape's three events stay together ahead of A's two.
TEST_F(PolledInput, QueriesFromInsideTheEventHooksDoNotPumpAgain) {
  InsertHook(EventHookId(), AskDuringPump, nullptr, -10);
  Press(VKEY_ESCAPE, 0x01);
  Press(VKEY_A, 0x1E);
  PollPlatform();
  EXPECT_EQ(SeenIds(), (std::vector<int32_t>{EVT_KEY_DOWN, EVT_KEY_CHAR, EVT_KEY_UP, EVT_KEY_DOWN,
                                             EVT_KEY_UP}));
  EXPECT_EQ(KeyWasHit(VKEY_A), 1);
  // The hook would otherwise stay for the tests that follow.
  DeleteHook(EventHookId(), AskDuringPump, nullptr);
}

}  // namespace
