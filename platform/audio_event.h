#pragma once

#include <memory>

// An automatically resetting event for waking an audio thread: Set from any thread, Wait on
// one. Setting it never blocks or locks, so the output's own thread may do it. On Windows it is
// the system's event object, which a sound output can also be given to set; elsewhere a
// semaphore.
class TAudioEvent {
 public:
  TAudioEvent();
  ~TAudioEvent();
  TAudioEvent(const TAudioEvent&) = delete;
  TAudioEvent& operator=(const TAudioEvent&) = delete;

  // Wakes the waiter, or the next Wait when nobody waits yet.
  void Set();
  // True when the event was set within millis; the event is then cleared again.
  bool Wait(int millis);
  // The system's event object for a sound output to set itself (a HANDLE on Windows); null
  // where there is none, or when the system would not make one.
  void* SystemHandle() const;

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
