/*
 * Routes each open to the headless or the SDL output, and keeps one process-wide tap that the
 * outputs run over their blocks.
 */
#include "platform/audio_playback.h"

#include <atomic>

namespace {

std::atomic<TAudioTap> tap_routine{nullptr};
std::atomic<void*> tap_context{nullptr};

}  // namespace

std::unique_ptr<TAudioPlayback> OpenSdlAudioPlayback(TAudioSource& source);
std::unique_ptr<TAudioPlayback> OpenHeadlessAudioPlayback(TAudioSource& source);

std::unique_ptr<TAudioPlayback> OpenAudioPlayback(TAudioSource& source) {
  if (IsHeadlessAudioOutput()) return OpenHeadlessAudioPlayback(source);
  return OpenSdlAudioPlayback(source);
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
