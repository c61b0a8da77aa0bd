/*
 * Streams the mixer's output into a looping buffer from a thread of its own. open builds the
 * mixer, buffer and notifications and then starts playback, which refills the buffer behind the
 * play cursor at each wake-up. close clears running, waits for the thread to end and only then
 * releases what it used.
 */
#include "audio/dsound_device.h"

#include <chrono>
#include <cstring>

namespace sonvra {

namespace {

// open's failure results, one per step that can fail.
constexpr int NO_OUTPUT = 1;
constexpr int NOTIFY_FAILED = 2;

}  // namespace

dsounddevice::~dsounddevice() {
  close();
  // An open that failed after the output was made leaves it here.
  if (thread.joinable()) thread.join();
}

int dsounddevice::fail(int result) {
  // With running at 0 a later close returns at once; what open had already made stays until the
  // device is destroyed or opened again.
  running = 0;
  return result;
}

int dsounddevice::open() {
  // Set before the thread starts, because its loop ends as soon as it reads 0.
  running = 1;
  thread_active = 0;
  mixer = std::make_unique<sonvra::mixer>(DSOUND_ACCUMULATOR_ENTRIES);
  mixer->output_rate = AUDIO_OUTPUT_RATE;
  mixer->output_channels = AUDIO_OUTPUT_CHANNELS;
  fragment_bytes = DSOUND_FRAGMENT_FRAMES * AUDIO_OUTPUT_FRAME_BYTES;
  buffer_bytes = fragment_bytes * DSOUND_FRAGMENTS;
  secondary = TStreamingOutput::Create(static_cast<uint32_t>(buffer_bytes));
  if (!secondary) return fail(NO_OUTPUT);
  event = std::make_unique<TAudioEvent>();
  uint32_t offsets[DSOUND_FRAGMENTS];
  for (int i = 0; i < DSOUND_FRAGMENTS; ++i) offsets[i] = static_cast<uint32_t>(i * fragment_bytes);
  if (!secondary->SetNotificationPositions(offsets, DSOUND_FRAGMENTS, *event))
    return fail(NOTIFY_FAILED);
  written = 0;
  thread = std::thread([this] { playback(); });
  return 0;
}

void dsounddevice::playback() {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint32_t first_bytes = 0;
  uint32_t second_bytes = 0;
  const auto whole = static_cast<uint32_t>(buffer_bytes);
  if (!secondary->Lock(0, whole, first, first_bytes, second, second_bytes)) return;
  // Silence goes in before Play, or old memory would be heard. Locking the whole buffer from
  // offset 0 gives one piece, so second is not needed.
  std::memset(first, 0, first_bytes);
  if (!secondary->Unlock()) return;
  secondary->Play();
  thread_active = 1;
  int64_t last_play = 0;
  int64_t wraps = 0;
  while (running) {
    uint32_t cursor = 0;
    secondary->CurrentPosition(cursor);
    // A cursor lower than last time means the buffer has started over. This counts right only if
    // the thread wakes at least once per pass of four fragments.
    if (cursor < last_play) ++wraps;
    last_play = cursor;
    const int64_t play = wraps * buffer_bytes + last_play;
    // Whole fragments missing from a lead of two. With 8192-byte fragments, play 0 and written 0
    // give 2; play 8192 and written 16384 give 1; play 8000 gives 0.
    int64_t n = (play + 2 * fragment_bytes - written) / fragment_bytes;
    if (n > 0) {
      if (n > 2) n = 2;
      const auto offset = static_cast<uint32_t>(written % buffer_bytes);
      const auto bytes = static_cast<uint32_t>(n * fragment_bytes);
      if (!secondary->Lock(offset, bytes, first, first_bytes, second, second_bytes)) break;
      mixer->render_s16(reinterpret_cast<int16_t*>(first), static_cast<int>(first_bytes / 2));
      // A second piece exists when the range runs past the buffer's end, as with two fragments
      // from the last one.
      if (second)
        mixer->render_s16(reinterpret_cast<int16_t*>(second), static_cast<int>(second_bytes / 2));
      if (!secondary->Unlock()) break;
      written += first_bytes + second_bytes;
    }
    if (!event->Wait(DSOUND_WAIT_MS)) break;
  }
  // Cleared before Stop, so close can leave its wait while Stop still runs; the join there covers
  // the rest.
  thread_active = 0;
  secondary->Stop();
}

int dsounddevice::close() {
  if (running == 0) return 0;
  running = 0;
  while (thread_active != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The thread may not have reached its loop yet; the buffers go only once it has ended.
  if (thread.joinable()) thread.join();
  // The mixer is flushed only now that no thread renders from it.
  mixer->flush();
  secondary.reset();
  event.reset();
  return 0;
}

std::unique_ptr<audiodevice> mx_new_dsound_device() {
  return std::make_unique<dsounddevice>();
}

}  // namespace sonvra
