#pragma once

#include <cstdint>
#include <memory>

// A one-shot timer, the multimedia timer on Windows and a thread of its own elsewhere: each
// Schedule fires the callback once on the timer's thread, and the callback may schedule the next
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
  // firing's id, never 0. Safe from the callback.
  uint32_t Schedule(int millis);
  // Ends the chain: waits for a callback in progress, drops the pending firing and ignores
  // later ones. Not from the callback.
  void Stop();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// Holds back every one-shot timer of the process: a firing that comes due waits until the
// stall ends. StallOneShotTimers(true) returns once no callback is running any more. For tests
// that need the refilling of a sound output to stop.
void StallOneShotTimers(bool stalled);

// Whether the timers fire on the program's own thread, between its sleeps, rather than on a
// thread of their own: true in a page, which has no threads.
bool OneShotTimersFireOnProgramThread();
