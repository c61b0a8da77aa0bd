#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A one-shot timer with a thread of its own, the stand-in for the multimedia timer: each
// Schedule fires the callback once on that thread, and the callback may schedule the next
// firing itself, which makes a chain. Destroying the timer waits for a callback in progress and
// drops the pending firing, so the chain ends there; Stop does the same and keeps the object.
class TOneShotTimer {
 public:
  using TCallback = void (*)(void* context);
  TOneShotTimer(TCallback callback, void* context);
  ~TOneShotTimer();
  TOneShotTimer(const TOneShotTimer&) = delete;
  TOneShotTimer& operator=(const TOneShotTimer&) = delete;

  // Arms the timer to fire once, millis from now, replacing a firing still pending. Answers the
  // firing's id, never 0. Takes the timer's own lock for a moment, also from the callback.
  uint32_t Schedule(int millis);
  // Drops the pending firing if it has that id.
  void Kill(uint32_t id);
  // Ends the thread: waits for a callback in progress, drops the pending firing and ignores
  // later ones. Not from the callback.
  void Stop();

 private:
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

// Holds back every one-shot timer of the process: a firing that comes due waits until the
// stall ends. StallOneShotTimers(true) returns once no callback is running any more. For tests
// that need the refilling of a sound output to stop.
void StallOneShotTimers(bool stalled);
