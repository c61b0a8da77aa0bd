/*
 * Checks when a flip sleeps, when it presents and with which sync value, on a clock that moves
 * only when told to. The fixture installs the fake clock and driver, and a test opens a display,
 * flips, and reads the recorded sleeps, deadlines and presents. A flip of -1 follows the rate
 * given at opening, while 0 and 1 set the sync directly. A parameterised suite covers the
 * measurement made when a full-screen display is opened, which decides whether the retrace or the
 * timer sets the pace.
 */
#include "graphics/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_graphics.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/window_system.h"
#include "system/hooks.h"

namespace {

class FramePacing : public ::testing::Test {
 protected:
  void SetUp() override { Start(1000); }
  void TearDown() override {
    CloseGraphics();
    // The clock belongs to the fixture, so it is taken out of use before the fixture destroys it,
    // and only after closing, which may still read it.
    UseClock(nullptr);
  }

  void Start(uint64_t startMillis) {
    clock = std::make_unique<FakeClock>(startMillis);
    // Installed before the graphics module starts, so that times taken from then on come from the
    // fake clock.
    UseClock(clock.get());
    UseHeadlessWindowSystem();
    InitGraphicsModule();
    driver = MakeRef<FakeDriver>(clock.get());
    SetGraphicsDriverDefault(driver, 0);
  }

  // Opens the display, then forgets what opening it did.
  void Open(int32_t depth, int32_t hertz) {
    // Depth 0 opens a window and other depths open full screen, where measuring the retrace can
    // present frames. The two lists are cleared so that a test sees only its own flips.
    ASSERT_FALSE(OpenGraphics(640, 480, depth, hertz, 0) == nullptr);
    driver->presents.clear();
    clock->sleeps.clear();
  }

  std::unique_ptr<FakeClock> clock;
  TRef<FakeDriver> driver;
};

TEST_F(FramePacing, SixtyHertzCarriesFortyMillisecondsPerSixtyFrames) {
  Open(0, 60);
  for (int second = 1; second <= 3; ++second) {
    clock->sleeps.clear();
    for (int i = 0; i < 60; ++i) FlipGraphics(-1);
    ASSERT_EQ(clock->sleeps.size(), 60u);
    // 1000 / 60 is 16 with 40 left over, so 40 of the 60 frames get an extra millisecond: 20 * 16
    // + 40 * 17 = 1000. The remainder is carried on, so no second drifts.
    EXPECT_EQ(std::count(clock->sleeps.begin(), clock->sleeps.end(), 16), 20);
    EXPECT_EQ(std::count(clock->sleeps.begin(), clock->sleeps.end(), 17), 40);
    EXPECT_EQ(clock->TotalSleep(), 1000) << "second " << second;
  }
  EXPECT_EQ(driver->presents, std::vector<int32_t>(180, 0));
}

TEST_F(FramePacing, ScheduleIsExactAcrossTheTimerWrapAround) {
  // Start replaces the clock object, so the old one is taken out of use before it is destroyed.
  UseClock(nullptr);
  Start(0xFFFFFFFFull - 25);  // the 32-bit millisecond count wraps within the first frames
  Open(0, 60);
  for (int i = 0; i < 60; ++i) FlipGraphics(-1);
  EXPECT_EQ(clock->sleeps.size(), 60u);
  EXPECT_EQ(clock->TotalSleep(), 1000);
}

TEST_F(FramePacing, LateFrameDoesNotSleepAndRestartsTheScheduleFromNow) {
  Open(0, 50);
  FlipGraphics(-1);
  EXPECT_EQ(clock->sleeps, std::vector<int32_t>({20}));
  // The clock goes from 1020 to 1095, past the frame due at 1040. That flip does not wait, and the
  // schedule starts again at 1095 with the next frame due at 1115. After 5 ms more the clock reads
  // 1100, so the next sleep is 15, then 20 again.
  clock->Advance(75);  // a frame that took far too long
  FlipGraphics(-1);
  EXPECT_EQ(clock->sleeps, std::vector<int32_t>({20}));
  clock->Advance(5);
  FlipGraphics(-1);
  FlipGraphics(-1);
  EXPECT_EQ(clock->sleeps, std::vector<int32_t>({20, 15, 20}));
}

TEST_F(FramePacing, FramesAreDueAtTheScheduledMillisecondWhateverTheFractionNow) {
  clock->AdvanceNanos(700000);  // opened 0.7 ms into a millisecond
  Open(0, 50);
  FlipGraphics(-1);
  clock->AdvanceNanos(3400000);  // a frame's work
  FlipGraphics(-1);
  clock->AdvanceNanos(19900000);
  FlipGraphics(-1);
  // The schedule counts from the whole millisecond 1000, not from 1000.7, so frames fall due at
  // 1020, 1040 and 1060. The last flip is entered at 1040 + 19.9 = 1059.9 ms and still waits for
  // the remaining 0.1 ms.
  EXPECT_EQ(clock->deadlines, std::vector<uint64_t>({1020000000u, 1040000000u, 1060000000u}));
  const TFlipTiming& t = LastFlipTiming();
  EXPECT_EQ(t.entered, 1059900000u);
  EXPECT_EQ(t.deadline, 1060000000u);
  EXPECT_EQ(t.reached, 1060000000u);
  EXPECT_EQ(t.presented, 1060000000u);
}

TEST_F(FramePacing, OnlyAFlipThatWaitsFinishesTheDrawingFirst) {
  Open(0, 50);
  clock->Advance(5);
  FlipGraphics(-1);
  // The finish is stamped 1005 ms, before the sleep to 1020, so the drawing is completed within
  // the waiting time and not after it.
  EXPECT_EQ(driver->finishes, std::vector<uint64_t>({1005000000u}));
  EXPECT_EQ(clock->deadlines, std::vector<uint64_t>({1020000000u}));
  clock->Advance(30);  // late: presented at once
  FlipGraphics(-1);
  FlipGraphics(0);
  FlipGraphics(1);
  EXPECT_EQ(driver->finishes.size(), 1u);
}

TEST_F(FramePacing, LateFrameIsTimedWithoutADeadline) {
  Open(0, 50);
  clock->Advance(45);
  FlipGraphics(-1);
  const TFlipTiming& t = LastFlipTiming();
  // A deadline of 0 marks a flip that did not wait: the frame was due at 1020 and the flip came at
  // 1045.
  EXPECT_EQ(t.deadline, 0u);
  EXPECT_EQ(t.entered, 1045000000u);
  EXPECT_EQ(t.reached, t.entered);
  EXPECT_EQ(driver->presents, std::vector<int32_t>({0}));
}

TEST_F(FramePacing, ExplicitSyncNeverSleeps) {
  Open(0, 60);
  FlipGraphics(0);
  FlipGraphics(1);
  FlipGraphics(0);
  EXPECT_TRUE(clock->sleeps.empty());
  EXPECT_EQ(driver->presents, std::vector<int32_t>({0, 1, 0}));
}

TEST_F(FramePacing, ZeroHertzPresentsAtOnceWindowedAndOnTheRetraceFullScreen) {
  Open(0, 0);
  FlipGraphics(-1);
  Open(32, 0);
  EXPECT_TRUE(driver->presents.empty()) << "no measurement without a refresh rate";
  FlipGraphics(-1);
  FlipGraphics(-1);
  EXPECT_TRUE(clock->sleeps.empty());
  EXPECT_EQ(driver->presents, std::vector<int32_t>({1, 1}));
}

TEST_F(FramePacing, WindowedContextIsPacedWithoutMeasuring) {
  driver->retraceMillis = {33};
  // Opened directly because the fixture's Open would clear the presents checked next. The 33 ms
  // retrace would suit 30 hertz, yet a window is not measured and the timer sets the pace.
  ASSERT_FALSE(OpenGraphics(640, 480, 0, 30, 0) == nullptr);
  EXPECT_TRUE(driver->presents.empty());
  clock->sleeps.clear();
  for (int i = 0; i < 30; ++i) FlipGraphics(-1);
  EXPECT_EQ(driver->presents, std::vector<int32_t>(30, 0));
  EXPECT_EQ(clock->TotalSleep(), 1000);
}

TEST_F(FramePacing, FlipHooksRunOncePerFlipWithNullData) {
  // The hook captures nothing, so its results come out through statics.
  static int runs = 0;
  static bool sawData = false;
  InsertHook(
      FlipHookId(),
      [](int32_t, TRef<TObject> data, TRef<TObject>) {
        ++runs;
        sawData = sawData || data != nullptr;
        return data;
      },
      nullptr, 0);
  Open(0, 60);
  FlipGraphics(-1);
  FlipGraphics(0);
  FlipGraphics(1);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(sawData);
}

struct RetraceCase {
  const char* name;
  int32_t hertz;
  std::vector<int32_t> retraceMillis;
  bool retracePaces;
  size_t measuringFlips;  // 0: flips until the second is over
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages.
void PrintTo(const RetraceCase& c, std::ostream* os) {
  *os << c.name;
}

class RetraceMeasurement : public FramePacing, public ::testing::WithParamInterface<RetraceCase> {};

TEST_P(RetraceMeasurement, DecidesWhetherTheTimerPaces) {
  const RetraceCase& c = GetParam();
  driver->retraceMillis = c.retraceMillis;
  int32_t before = static_cast<int32_t>(clock->NowNanos() / 1000000u);
  ASSERT_FALSE(OpenGraphics(800, 600, 16, c.hertz, 0) == nullptr);
  int32_t measured = static_cast<int32_t>(clock->NowNanos() / 1000000u) - before;
  EXPECT_EQ(driver->presents, std::vector<int32_t>(driver->presents.size(), 1));
  if (c.measuringFlips != 0) {
    // Measuring stops after three intervals in a row within 1 ms of the frame time. In {16, 17,
    // 30, 16, 17, 16} the 30 breaks the run, so it takes six flips.
    EXPECT_EQ(driver->presents.size(), c.measuringFlips);
  } else {
    EXPECT_GE(measured, 1000);
    // Without such a run, measuring ends with the first flip that reaches 1000 ms, so it can
    // overshoot by less than one retrace: at 17 ms, 59 flips make 1003.
    EXPECT_LT(measured, 1000 + c.retraceMillis.back() + 1);
  }
  driver->presents.clear();
  clock->sleeps.clear();
  FlipGraphics(-1);
  // A suitable retrace means presenting with sync 1 and no sleep; otherwise the flip sleeps once
  // and presents with sync 0, so the two waits are not combined.
  if (c.retracePaces) {
    EXPECT_EQ(driver->presents, std::vector<int32_t>({1}));
    EXPECT_TRUE(clock->sleeps.empty());
  } else {
    EXPECT_EQ(driver->presents, std::vector<int32_t>({0}));
    EXPECT_EQ(clock->sleeps.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetraceMeasurement,
    ::testing::Values(RetraceCase{"ExactRetrace", 50, {20}, true, 3},
                      RetraceCase{"WithinOneMillisecond", 50, {19, 21, 20}, true, 3},
                      RetraceCase{"RunBrokenThenThree", 60, {16, 17, 30, 16, 17, 16}, true, 6},
                      RetraceCase{"SixtyHertzDisplayAtFifty", 50, {17}, false, 0},
                      RetraceCase{"TwoMillisecondsOff", 50, {22}, false, 0},
                      RetraceCase{"NoRetraceWait", 60, {1}, false, 0}),
    [](const ::testing::TestParamInfo<RetraceCase>& p) { return p.param.name; });

}  // namespace
