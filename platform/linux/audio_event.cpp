#include "platform/audio_event.h"

#include <chrono>
#include <semaphore>

struct TAudioEvent::TState {
  std::counting_semaphore<> signals{0};
};

TAudioEvent::TAudioEvent() : state_(std::make_unique<TState>()) {}

TAudioEvent::~TAudioEvent() = default;

void TAudioEvent::Set() {
  state_->signals.release();
}

bool TAudioEvent::Wait(int millis) {
  if (!state_->signals.try_acquire_for(std::chrono::milliseconds(millis))) return false;
  // Sets that came while nobody waited count as one, as they do for an event.
  while (state_->signals.try_acquire()) {
  }
  return true;
}

void* TAudioEvent::SystemHandle() const {
  return nullptr;
}
