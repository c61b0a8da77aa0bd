#include "platform/audio_event.h"

#include <emscripten.h>

#include "platform/system_clock.h"

// A page has one thread: a Set comes from a callback of the browser, which runs only while the
// waiter sleeps, so Wait gives the page back to the browser until the event is set or the time
// is up.
struct TAudioEvent::TState {
  bool set = false;
};

TAudioEvent::TAudioEvent() : state_(std::make_unique<TState>()) {}

TAudioEvent::~TAudioEvent() = default;

void TAudioEvent::Set() {
  state_->set = true;
}

bool TAudioEvent::Wait(int millis) {
  const uint64_t deadline =
      SystemClockNanos() + static_cast<uint64_t>(millis > 0 ? millis : 0) * 1000000u;
  while (!state_->set && SystemClockNanos() < deadline && emscripten_has_asyncify() != 0)
    emscripten_sleep(1);
  const bool wasSet = state_->set;
  state_->set = false;
  return wasSet;
}

void* TAudioEvent::SystemHandle() const {
  return nullptr;
}
