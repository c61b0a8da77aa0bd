#include "platform/one_shot_timer.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/output_progress.h"

namespace {

// A chain of firings, each scheduling the next from the timer's own thread.
struct chain {
  std::atomic<int> fired{0};
  std::atomic<bool> rescheduling{true};
  std::thread::id thread;
  TOneShotTimer* timer = nullptr;

  static void fire(void* context) {
    auto* self = static_cast<chain*>(context);
    self->thread = std::this_thread::get_id();
    self->fired.fetch_add(1);
    if (self->rescheduling) self->timer->Schedule(5);
  }
};

TEST(OneShotTimer, ChainsFromItsOwnThreadUntilStopped) {
  chain c;
  TOneShotTimer timer(&chain::fire, &c);
  c.timer = &timer;
  timer.Schedule(5);
  ASSERT_TRUE(outtest::wait_for([&] { return c.fired >= 5; }));
  timer.Stop();
  EXPECT_NE(c.thread, std::this_thread::get_id());
  const int after_stop = c.fired;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(c.fired, after_stop);
}

TEST(OneShotTimer, ScheduleReplacesThePendingFiringUnderANewId) {
  chain c;
  c.rescheduling = false;
  TOneShotTimer timer(&chain::fire, &c);
  const uint32_t first = timer.Schedule(20);
  EXPECT_NE(first, 0u);
  const uint32_t second = timer.Schedule(1);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_TRUE(outtest::wait_for([&] { return c.fired == 1; }));
  // Past the replaced firing's time: it never comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(c.fired, 1);
}

TEST(OneShotTimer, StalledTimersHoldTheirFiringsUntilReleased) {
  chain c;
  c.rescheduling = false;
  TOneShotTimer timer(&chain::fire, &c);
  StallOneShotTimers(true);
  timer.Schedule(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(c.fired, 0);
  StallOneShotTimers(false);
  EXPECT_TRUE(outtest::wait_for([&] { return c.fired == 1; }));
}

}  // namespace
