#include "platform/audio_playback.h"

#include <atomic>

#include "platform/backends.h"

namespace {

// The output that later opens choose: SDL's until the headless one is asked for.
std::atomic<bool> headless{false};

std::atomic<TAudioTap> tap_routine{nullptr};
std::atomic<void*> tap_context{nullptr};

}  // namespace

std::unique_ptr<TAudioPlayback> OpenAudioPlayback(TAudioSource& source) {
  if (IsHeadlessAudioOutput()) return OpenHeadlessAudioPlayback(source);
  return OpenSdlAudioPlayback(source);
}

void UseHeadlessAudioOutput() {
  headless.store(true);
}

bool IsHeadlessAudioOutput() {
  return headless.load();
}

void SetAudioTap(TAudioTap tap, void* context) {
  // The routine is cleared first and stored last, so a thread that loads the new tap finds its
  // context already in place.
  tap_routine.store(nullptr);
  tap_context.store(context);
  tap_routine.store(tap);
}

void RunAudioTap(const uint8_t* data, int bytes) {
  if (TAudioTap tap = tap_routine.load()) tap(data, bytes, tap_context.load());
}
