#include "platform/one_shot_timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> stalled_timers{false};
std::atomic<int> running_callbacks{0};

}  // namespace

// The stand-in for the multimedia timer: a thread that sleeps until the pending firing is due.
// Schedule takes the lock for a moment, also from the callback.
struct TOneShotTimer::TState {
  TState(TCallback callback, void* context) : callback_(callback), context_(context) {}

  void Run();

  TCallback callback_;
  void* context_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  uint32_t pendingId_ = 0;
  uint32_t lastId_ = 0;
  std::chrono::steady_clock::time_point due_;
  std::thread thread_;
};

TOneShotTimer::TOneShotTimer(TCallback callback, void* context)
    : state_(std::make_unique<TState>(callback, context)) {
  // The thread starts once the state is fully built and holds a plain pointer to it, so it must be
  // joined before the state is freed; the destructor does this through Stop.
  state_->thread_ = std::thread([state = state_.get()] { state->Run(); });
}

TOneShotTimer::~TOneShotTimer() {
  Stop();
}

void TOneShotTimer::Stop() {
  {
    std::lock_guard<std::mutex> hold(state_->lock_);
    state_->stopping_ = true;
  }
  state_->wake_.notify_all();
  if (state_->thread_.joinable()) state_->thread_.join();
}

uint32_t TOneShotTimer::Schedule(int millis) {
  TState& s = *state_;
  std::lock_guard<std::mutex> hold(s.lock_);
  // The id 0 means that nothing is pending, so the counter steps over it when it wraps.
  if (++s.lastId_ == 0) ++s.lastId_;
  s.pendingId_ = s.lastId_;
  s.due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  s.wake_.notify_all();
  return s.pendingId_;
}

void TOneShotTimer::TState::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!stopping_) {
    if (pendingId_ == 0) {
      wake_.wait(hold);
      continue;
    }
    if (wake_.wait_until(hold, due_) != std::cv_status::timeout) continue;
    if (pendingId_ == 0 || std::chrono::steady_clock::now() < due_) continue;
    // Counted before the stall is looked at, so that a stall never misses a starting callback.
    running_callbacks.fetch_add(1);
    if (stalled_timers.load()) {
      running_callbacks.fetch_sub(1);
      wake_.wait_for(hold, std::chrono::milliseconds(1));
      continue;
    }
    // Cleared before the callback runs: clearing it afterwards would wipe out a firing the
    // callback has just scheduled.
    pendingId_ = 0;
    hold.unlock();
    callback_(context_);
    running_callbacks.fetch_sub(1);
    hold.lock();
  }
}

void StallOneShotTimers(bool stalled) {
  // The flag is set before the count is read, so a timer either sees the flag or is seen in the
  // count. A callback must not start a stall, as it would wait for itself.
  stalled_timers.store(stalled);
  if (!stalled) return;
  while (running_callbacks.load() != 0) std::this_thread::yield();
}

bool OneShotTimersFireOnProgramThread() {
  return false;
}
