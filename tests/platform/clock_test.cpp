#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves only when told to, and records every sleep.
class TManualClock final : public TClock {
 public:
  uint64_t now = 0;
  std::vector<uint64_t> deadlines;
  uint64_t NowNanos() override { return now; }
  void SleepUntilNanos(uint64_t deadline) override {
    deadlines.push_back(deadline);
    if (deadline > now) now = deadline;
  }
};

class ManualClock : public testing::Test {
 protected:
  void SetUp() override { UseClock(&clock); }
  void TearDown() override { UseClock(nullptr); }
  TManualClock clock;
};

TEST_F(ManualClock, MillisecondsWrapAtThirtyTwoBits) {
  clock.now = ((1ull << 32) + 5) * 1000000ull + 999999;
  EXPECT_EQ(MonotonicMillis(), 5u);
}

TEST_F(ManualClock, SleepGoesToAnAbsoluteDeadline) {
  clock.now = 7000000;
  SleepForMillis(20);
  ASSERT_EQ(clock.deadlines.size(), 1u);
  EXPECT_EQ(clock.deadlines[0], 27000000u);
}

TEST_F(ManualClock, NegativeAndZeroSleepsReturnAtOnce) {
  SleepForMillis(-5);
  SleepForMillis(0);
  EXPECT_TRUE(clock.deadlines.empty());
}

TEST(SystemClock, NeverGoesBackAndSleepsUntilItsDeadline) {
  uint64_t start = MonotonicNanos();
  uint64_t deadline = start + 3000000;
  SleepUntilNanos(deadline);
  EXPECT_GE(MonotonicNanos(), deadline);
  SleepUntilNanos(start);  // already past: returns at once
  uint64_t previous = MonotonicNanos();
  for (int i = 0; i < 10000; ++i) {
    uint64_t now = MonotonicNanos();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST_F(ManualClock, WaitingForADeadlineGoesToItExactly) {
  clock.now = 7300000;
  EXPECT_EQ(WaitUntilNanos(27000000), 27000000u);
  EXPECT_EQ(clock.deadlines, std::vector<uint64_t>({27000000u}));
  EXPECT_EQ(clock.now, 27000000u);
}

TEST(SystemClock, WaitsUntilItsDeadlineAndSleepsBeforeIt) {
  for (uint64_t ahead : {0ull, 300000ull, 5000000ull}) {
    const uint64_t deadline = MonotonicNanos() + ahead;
    const uint64_t slept = WaitUntilNanos(deadline);
    const uint64_t after = MonotonicNanos();
    EXPECT_GE(after, deadline) << ahead;
    EXPECT_LE(slept, after) << ahead;
  }
  const uint64_t past = MonotonicNanos();
  WaitUntilNanos(past > 1000 ? past - 1000 : 0);  // already reached: returns at once
}

TEST(SpinMargin, FollowsALateWakeUpAtOnceHoldsItThenDecaysBackToTheHeadroom) {
  constexpr uint64_t kHeadroom = TSpinMargin::kHeadroomNanos;
  const auto settle = [](TSpinMargin& margin, uint64_t lateness) {
    for (uint32_t i = 0; i < TSpinMargin::kHoldWaits + 200; ++i) margin.Observe(lateness);
  };
  TSpinMargin margin;
  EXPECT_EQ(margin.Nanos(), 1000000u);
  settle(margin, 50000);
  EXPECT_EQ(margin.Nanos(), 50000u + kHeadroom);

  // A late wake-up raises the margin at once, and it holds through a spell of punctual ones.
  margin.Observe(600000);
  EXPECT_EQ(margin.Nanos(), 600000u + kHeadroom);
  for (uint32_t i = 0; i < TSpinMargin::kHoldWaits; ++i) margin.Observe(0);
  EXPECT_EQ(margin.Nanos(), 600000u + kHeadroom);
  // Then it decays by a sixteenth a wait.
  margin.Observe(0);
  EXPECT_EQ(margin.Nanos(), 600000u - (600000u / 16 + 1) + kHeadroom);

  // A wake-up as late as the peak restarts the hold; lesser ones within it do not lower it.
  margin.Observe(600000);
  for (uint32_t i = 0; i < TSpinMargin::kHoldWaits - 1; ++i) margin.Observe(300000);
  EXPECT_EQ(margin.Nanos(), 600000u + kHeadroom);

  // A wake-up far too late: the spinning stays bounded.
  margin.Observe(9000000);
  EXPECT_EQ(margin.Nanos(), TSpinMargin::kLargestNanos);
  settle(margin, 0);
  EXPECT_EQ(margin.Nanos(), kHeadroom);
}

TEST(SystemClock, FinestTimerSlackCanBeRequestedAndReleased) {
  RequestFinestTimerSlack();
  RequestFinestTimerSlack();
  ReleaseFinestTimerSlack();
  ReleaseFinestTimerSlack();
}

}  // namespace
