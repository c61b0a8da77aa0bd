#pragma once

#include <semaphore>

// An automatically resetting event for waking an audio thread: Set from any thread, Wait on
// one. Setting it never blocks or locks, so the output's own thread may do it.
class TAudioEvent {
 public:
  // Wakes the waiter, or the next Wait when nobody waits yet.
  void Set();
  // True when the event was set within millis; the event is then cleared again.
  bool Wait(int millis);

 private:
  std::counting_semaphore<> signals_{0};
};
