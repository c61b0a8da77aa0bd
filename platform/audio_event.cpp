#include "platform/audio_event.h"

#include <chrono>

void TAudioEvent::Set() {
  signals_.release();
}

bool TAudioEvent::Wait(int millis) {
  if (!signals_.try_acquire_for(std::chrono::milliseconds(millis))) return false;
  // Sets that came while nobody waited count as one, as they do for an event.
  while (signals_.try_acquire()) {
  }
  return true;
}
