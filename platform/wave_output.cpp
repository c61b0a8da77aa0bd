/*
 * Plays the caller's ring in a loop: the playback opened on the object pulls blocks through
 * FillAudio, which copies from the ring and advances a byte position. The control calls and the
 * filling thread share only atomics and the ring fields, which are set before playing_ is raised.
 * Reset must return before another ring can be given.
 */
#include "platform/wave_output.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr uint64_t POSITION_MASK = (uint64_t{1} << 48) - 1;
constexpr uint64_t RESET_STEP = uint64_t{1} << 48;

}  // namespace

std::unique_ptr<TWaveOutput> TWaveOutput::Open() {
  std::unique_ptr<TWaveOutput> output(new TWaveOutput());
  output->playback_ = OpenAudioPlayback(*output);
  if (!output->playback_) return nullptr;
  return output;
}

TWaveOutput::~TWaveOutput() {
  playback_.reset();
}

bool TWaveOutput::WriteLooping(const uint8_t* ring, uint32_t bytes) {
  if (playing_.load() || !ring || bytes == 0 || bytes % AUDIO_OUTPUT_FRAME_BYTES != 0) return false;
  ring_ = ring;
  ringBytes_ = bytes;
  // FillAudio subtracts this start, so a ring begins at its first byte even when silence or an
  // earlier ring left the position elsewhere.
  ringStart_ = position_.load() & POSITION_MASK;
  playing_.store(true);
  return true;
}

bool TWaveOutput::PlayPosition(uint64_t& bytes) const {
  bytes = position_.load() & POSITION_MASK;
  return true;
}

void TWaveOutput::Reset() {
  playing_.store(false);
  // Clears the low 48 bits and adds one to the count above them, so position 4096 at count 2
  // becomes 0 at count 3.
  position_.store(((position_.load() & ~POSITION_MASK) + RESET_STEP) & ~POSITION_MASK);
  // A block already being copied finishes within microseconds; after it the ring is free.
  while (filling_.load()) std::this_thread::yield();
}

void TWaveOutput::RingWritten() {
  writes_.fetch_add(1, std::memory_order_release);
}

void TWaveOutput::FillAudio(uint8_t* dst, int bytes) {
  // Raised before playing_ is read, while Reset lowers playing_ before it reads this flag: either
  // this block sees the stop, or Reset sees the block and waits.
  filling_.store(true);
  writes_.load(std::memory_order_acquire);
  uint64_t seen = position_.load();
  if (!playing_.load()) {
    filling_.store(false);
    std::memset(dst, 0, static_cast<size_t>(bytes));
    return;
  }
  uint64_t offset = ((seen & POSITION_MASK) - ringStart_) % ringBytes_;
  for (int done = 0; done < bytes;) {
    // A block is split at the ring's end: 2048 bytes from offset 3072 of a 4096-byte ring are
    // copied as 1024 and 1024.
    const uint32_t run =
        std::min<uint64_t>(ringBytes_ - offset, static_cast<uint64_t>(bytes - done));
    std::memcpy(dst + done, ring_ + offset, run);
    done += static_cast<int>(run);
    offset = (offset + run) % ringBytes_;
  }
  filling_.store(false);
  // Only this thread advances the position; a reset in between makes the exchange fail.
  position_.compare_exchange_strong(seen, seen + static_cast<uint64_t>(bytes));
}
