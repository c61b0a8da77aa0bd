/*
 * Runs the callback on the timer's own thread once the due time has come. The public methods
 * change the pending id, due time or stop flag under the lock and wake the thread where it must
 * look again, while Run drops the lock around the callback. The stall flag and the callback count
 * span the timers of the process.
 */
#include "platform/one_shot_timer.h"

#include <atomic>

namespace {

std::atomic<bool> stalled_timers{false};
std::atomic<int> running_callbacks{0};

}  // namespace

// The thread starts inside the initializer list, so thread_ has to be declared after the members
// Run uses.
TOneShotTimer::TOneShotTimer(TCallback callback, void* context)
    : callback_(callback), context_(context), thread_([this] { Run(); }) {}

TOneShotTimer::~TOneShotTimer() {
  Stop();
}

void TOneShotTimer::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint32_t TOneShotTimer::Schedule(int millis) {
  std::lock_guard<std::mutex> hold(lock_);
  if (++lastId_ == 0) ++lastId_;
  pendingId_ = lastId_;
  due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  wake_.notify_all();
  return pendingId_;
}

void TOneShotTimer::Kill(uint32_t id) {
  std::lock_guard<std::mutex> hold(lock_);
  // A late Kill does no harm: if firing 5 has been replaced by 6, Kill(5) leaves 6 pending.
  if (pendingId_ == id) pendingId_ = 0;
}

void TOneShotTimer::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!stopping_) {
    if (pendingId_ == 0) {
      wake_.wait(hold);
      continue;
    }
    if (wake_.wait_until(hold, due_) != std::cv_status::timeout) continue;
    // Schedule or Kill may have taken the lock between the timeout and this thread's waking, so
    // the firing is checked again.
    if (pendingId_ == 0 || std::chrono::steady_clock::now() < due_) continue;
    // Counted before the stall is looked at, so that a stall never misses a starting callback.
    running_callbacks.fetch_add(1);
    if (stalled_timers.load()) {
      running_callbacks.fetch_sub(1);
      // The firing stays pending during a stall and is tried again about every millisecond.
      wake_.wait_for(hold, std::chrono::milliseconds(1));
      continue;
    }
    pendingId_ = 0;
    hold.unlock();
    callback_(context_);
    running_callbacks.fetch_sub(1);
    hold.lock();
  }
}

void StallOneShotTimers(bool stalled) {
  stalled_timers.store(stalled);
  if (!stalled) return;
  while (running_callbacks.load() != 0) std::this_thread::yield();
}
