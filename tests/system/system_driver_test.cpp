#include "system/system_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "core/exceptions.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "system/event.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/modules.h"
#include "system/native_system.h"
#include "system/requesters.h"
#include "system/timer.h"
#include "system/win32_system_driver.h"
#include "tests/support/own_process.h"

namespace {

// Posted messages reach the input state and the event hooks through this procedure. It answers 0
// whatever the translation did.
int32_t GraphicsWindowProc(TWindowHandle window, uint32_t message, uint32_t wParam,
                           int32_t lParam) {
  TranslateWindowMessage(window, message, wParam, lParam, nullptr);
  return 0;
}

// Input that arrives only while the driver waits: each wait delivers the next scripted step.
class TScriptedDriver : public TWin32SystemDriver {
 public:
  std::deque<std::function<void()>> steps;
  int waits = 0;
  // The step is popped only after it has run, so the function object stays alive while it
  // executes. Polling afterwards delivers the step's messages before the wait returns. With no
  // steps left a wait merely polls, so a call whose condition is never met loops forever instead
  // of failing.
  void WaitMessages() override {
    ++waits;
    if (!steps.empty()) {
      steps.front()();
      steps.pop_front();
    }
    PollMessages();
  }
};

class SystemDriver : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitPolledInputModule();
    TWindowDesc desc;
    desc.Width = 100;
    desc.Height = 100;
    desc.Procedure = GraphicsWindowProc;
    window = CreatePlatformWindow(desc);
    driver = MakeRef<TScriptedDriver>();
    SetSystemDriver(driver);
    StartInputPolling(nullptr);
  }
  // The polling and the window last for the process; the next test starts its own.
  void TearDown() override {
    // A key left held would make the next test's press a repeat. (Shift, Control and Alt are
    // told apart by scan code; the tests that press them release them.)
    for (uint32_t vk = 1; vk < 256; ++vk) {
      // 0xA0 to 0xA5 are the separate left and right codes of Shift, Control and Alt.
      const bool modifier = (vk >= VKEY_SHIFT && vk <= VKEY_MENU) || (vk >= 0xA0 && vk <= 0xA5);
      if (!modifier && IsKeyHeld(static_cast<int32_t>(vk)))
        PostWindowMessage(window, WMSG_KEY_UP, vk, MakeKeyParam(0, false, true, true));
    }
    // The key-ups posted above take effect only when pumped, so this must come before polling
    // stops and the window is destroyed.
    PollPlatform();
    StopInputPolling();
    DestroyPlatformWindow(window);
  }

  // Only queues the message; the key counts as hit once a later poll or wait has pumped it.
  void PostKeyDown(uint32_t vk, uint32_t scan) {
    PostWindowMessage(window, WMSG_KEY_DOWN, vk, MakeKeyParam(scan, false, false, false));
  }

  TWindowHandle window = 0;
  TRef<TScriptedDriver> driver;
};

// The module starts once per process, so this runs in a process of its own.
TEST(SystemModule, MakesTheDriverCurrent) {
  owntest::InOwnProcess([] {
    UseHeadlessWindowSystem();
    EXPECT_TRUE(CurrentSystemDriver() == nullptr);
    InitSystemModule();
    EXPECT_TRUE(CurrentSystemDriver().Is<TWin32SystemDriver>());
  });
}

// The Escape queued before the call is discarded, and the empty first step brings nothing, so a
// second wait is needed. That one delivers Q (VKEY_A + 16) and then A: A is returned although it
// came later, and Q's hit stays behind for KeyWasHit to report.
TEST_F(SystemDriver, WaitForKeyForgetsEarlierHitsAndWaitsForANewOne) {
  PostKeyDown(VKEY_ESCAPE, 0x01);
  driver->steps.push_back([] {});
  driver->steps.push_back([this] {
    PostKeyDown(VKEY_A + 16, 0x10);
    PostKeyDown(VKEY_A, 0x1E);
  });
  EXPECT_EQ(WaitForKey(), VKEY_A) << "the lowest key code hit comes first";
  EXPECT_EQ(driver->waits, 2);
  EXPECT_EQ(KeyWasHit(VKEY_A + 16), 1);
}

TEST_F(SystemDriver, WaitForKeyAnswersShiftForEitherSide) {
  driver->steps.push_back([this] { PostKeyDown(VKEY_SHIFT, 0x36); });
  EXPECT_EQ(WaitForKey(), KEY_SHIFT);
  EXPECT_EQ(KeyWasHit(KEY_RIGHT_SHIFT), 1) << "the side's own hit is still there";
  PostWindowMessage(window, WMSG_KEY_UP, VKEY_SHIFT, MakeKeyParam(0x36, false, true, true));
  EXPECT_EQ(KeyIsDown(KEY_SHIFT), 0);
}

TEST_F(SystemDriver, WaitForCharAndWaitForMouse) {
  driver->steps.push_back([this] { PostWindowMessage(window, WMSG_CHAR, 'z', 0); });
  EXPECT_EQ(WaitForChar(), 'z');
  // This left press comes before the call and must be forgotten like an earlier key; the answer 3
  // belongs to the middle button pressed during the wait.
  PostWindowMessage(window, WMSG_LBUTTON_DOWN, MK_LBUTTON, 0);
  driver->steps.push_back([this] { PostWindowMessage(window, WMSG_MBUTTON_DOWN, MK_MBUTTON, 0); });
  EXPECT_EQ(WaitForMouse(), 3);
}

// A hook that fails part-way through the pump.
TRef<TObject> FailOnClose(int32_t, TRef<TObject> data, TRef<TObject>) {
  // Events of other kinds are returned unchanged, so the failure strikes only when the close
  // message has become a terminate event.
  if (auto e = data.As<TEvent>(); e && e->Id == EVT_APP_TERMINATE) {
    throw TRuntimeException(Str("hook failed"));
  }
  return data;
}

TEST_F(SystemDriver, PumpCanRunAgainAfterAHookFailed) {
  InsertHook(EventHookId(), FailOnClose, nullptr, 5);
  PostWindowMessage(window, WMSG_CLOSE, 0, 0);
  EXPECT_THROW(PollPlatform(), TRuntimeException);
  // Removed before the next pump, which would otherwise go through the hook again. The Escape
  // (code 27) then arriving shows that the exception left the pump able to run.
  DeleteHook(EventHookId(), FailOnClose, nullptr);
  PostKeyDown(VKEY_ESCAPE, 0x01);
  EXPECT_EQ(KeyWasHit(27), 1);
}

// Each question has its own cancel value: 0 for a confirmation, -1 for a proceed request and an
// empty string for a file or folder. The notice and the URL call give no result and only have to
// return.
TEST_F(SystemDriver, RequestersAnswerAsCancelled) {
  ShowNotice(Str("note"), 0);
  EXPECT_EQ(AskConfirm(Str("sure?"), 1), 0);
  EXPECT_EQ(AskProceed(Str("go on?"), 0), -1);
  EXPECT_EQ(AskFileName(Str("open"), Str("txt"), 0, Str("a.txt")), TString());
  EXPECT_EQ(AskFolderName(Str("folder"), Str(".")), TString());
  OpenUrlExternally(Str("http://example.invalid/"));
}

// A clock that moves only when told to.
class TManualClock final : public TClock {
 public:
  uint64_t now = 0;
  int sleeps = 0;
  uint64_t NowNanos() override { return now; }
  // Jumps straight to the deadline. One that has already passed leaves the time alone, so it never
  // runs backwards.
  void SleepUntilNanos(uint64_t deadline) override {
    ++sleeps;
    if (deadline > now) now = deadline;
  }
};

TEST(Timer, SleepMillisOfANegativeCountReturnsAtOnce) {
  TManualClock clock;
  UseClock(&clock);
  SleepMillis(-5);
  EXPECT_EQ(clock.sleeps, 0);
  SleepMillis(16);
  EXPECT_EQ(ElapsedMillis(), 16);
  // This is 2^32 - 1 milliseconds, the last count before the wrap, which reads as -1. Three
  // milliseconds later the reading is 2, and 2 - (-1) is 3.
  clock.now = (uint64_t{1} << 32) * 1000000u - 1000000u;
  int32_t before = ElapsedMillis();
  SleepMillis(3);
  EXPECT_EQ(ElapsedMillis() - before, 3) << "differences hold across the 32-bit wrap";
  UseClock(nullptr);
}

TEST(Timer, ElapsedMillisIsMonotonicWithMillisecondSteps) {
  int32_t start = ElapsedMillis();
  int32_t previous = start;
  int steps = 0;
  while (ElapsedMillis() - start < 30) {
    int32_t now = ElapsedMillis();
    ASSERT_GE(now - previous, 0);
    // The loop reads far more often than once a millisecond. A timer moving in ticks of, say, 15
    // ms would never show a difference of exactly 1, and steps would stay 0.
    if (now - previous == 1) ++steps;
    previous = now;
  }
  EXPECT_GT(steps, 0) << "readings advance one millisecond at a time";
  int32_t before = ElapsedMillis();
  SleepMillis(5);
  EXPECT_GE(ElapsedMillis() - before, 5);
}

}  // namespace
