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

TEST(SpinMargin, FollowsALateWakeUpAtOnceAndDecaysBackToTheHeadroom) {
  TSpinMargin margin;
  EXPECT_EQ(margin.Nanos(), 1000000u);
  for (int i = 0; i < 200; ++i) margin.Observe(50000);
  EXPECT_EQ(margin.Nanos(), 50000u + TSpinMargin::kHeadroomNanos);
  margin.Observe(600000);
  EXPECT_EQ(margin.Nanos(), 600000u + TSpinMargin::kHeadroomNanos);
  margin.Observe(0);
  EXPECT_EQ(margin.Nanos(), 600000u - (600000u / 16 + 1) + TSpinMargin::kHeadroomNanos);
  margin.Observe(9000000);  // a wake-up far too late: the spinning stays bounded
  EXPECT_EQ(margin.Nanos(), TSpinMargin::kLargestNanos);
  for (int i = 0; i < 200; ++i) margin.Observe(0);
  EXPECT_EQ(margin.Nanos(), TSpinMargin::kHeadroomNanos);
}

TEST(SystemClock, FinestTimerSlackCanBeRequestedAndReleased) {
  RequestFinestTimerSlack();
  RequestFinestTimerSlack();
  ReleaseFinestTimerSlack();
  ReleaseFinestTimerSlack();
}

}  // namespace
