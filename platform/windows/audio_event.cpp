#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/audio_event.h"

#include <windows.h>

#include <chrono>

// Unnamed: a named event would be shared with every other program that opened the same name.
struct TAudioEvent::TState {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

TAudioEvent::TAudioEvent() : state_(std::make_unique<TState>()) {}

TAudioEvent::~TAudioEvent() {
  if (state_->event != nullptr) CloseHandle(state_->event);
}

void TAudioEvent::Set() {
  if (state_->event != nullptr) SetEvent(state_->event);
}

bool TAudioEvent::Wait(int millis) {
  if (state_->event == nullptr) return false;
  // A wait's timeout follows the system's timer ticks and may end a little early; the full
  // span is waited out on the steady clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
    const DWORD result = WaitForSingleObject(state_->event, wait);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_TIMEOUT || wait == 0) return false;
  }
}

void* TAudioEvent::SystemHandle() const {
  return state_->event;
}
