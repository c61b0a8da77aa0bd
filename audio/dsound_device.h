#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "audio/mixer/audio_device.h"
#include "platform/audio_event.h"
#include "platform/streaming_output.h"

namespace sonvra {

// Streaming fragment: 2048 stereo frames (about 46.4 ms); the buffer holds four of them.
constexpr int DSOUND_FRAGMENT_FRAMES = 2048;
constexpr int DSOUND_FRAGMENTS = 4;
constexpr int DSOUND_ACCUMULATOR_ENTRIES = 0x3000;
// The playback thread gives up when no notification comes for this long.
constexpr int DSOUND_WAIT_MS = 1000;

// The streaming-buffer device: a looping buffer of four fragments with a notification at each
// fragment boundary, kept two fragments ahead of the play cursor by a playback thread.
class dsounddevice final : public audiodevice {
 public:
  dsounddevice() = default;
  ~dsounddevice() override;

  int open() override;
  int close() override;

  std::atomic<int> running{0};
  std::atomic<int> thread_active{0};
  std::unique_ptr<TStreamingOutput> secondary;
  std::unique_ptr<TAudioEvent> event;
  std::thread thread;
  int fragment_bytes = 0;
  int buffer_bytes = 0;
  // Bytes the playback thread has written since it started; kept here so that it can be watched.
  std::atomic<int64_t> written{0};

 private:
  // The playback thread: mixes up to two fragments per wake-up into the buffer. Never allocates
  // or locks.
  void playback();
  // Failure result of open: the device stops being "running".
  int fail(int result);
};

// A new, unopened streaming-buffer device.
std::unique_ptr<audiodevice> mx_new_dsound_device();

}  // namespace sonvra
