#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/backends.h"

namespace {

constexpr uint64_t POSITION_MASK = (uint64_t{1} << 48) - 1;
constexpr uint64_t RESET_STEP = uint64_t{1} << 48;

class TStandInWaveOutput final : public TWaveOutput, private TAudioSource {
 public:
  bool Start() {
    playback_ = OpenAudioPlayback(*this);
    return playback_ != nullptr;
  }
  ~TStandInWaveOutput() override { playback_.reset(); }

  bool WriteLooping(const uint8_t* ring, uint32_t bytes) override {
    if (playing_.load() || !ring || bytes == 0 || bytes % AUDIO_OUTPUT_FRAME_BYTES != 0)
      return false;
    ring_ = ring;
    ringBytes_ = bytes;
    ringStart_ = position_.load() & POSITION_MASK;
    playing_.store(true);
    return true;
  }

  bool PlayPosition(uint64_t& bytes) const override {
    bytes = position_.load() & POSITION_MASK;
    return true;
  }

  void Reset() override {
    playing_.store(false);
    position_.store(((position_.load() & ~POSITION_MASK) + RESET_STEP) & ~POSITION_MASK);
    // A block already being copied finishes within microseconds; after it the ring is free.
    while (filling_.load()) std::this_thread::yield();
  }

  void RingWritten() override { writes_.fetch_add(1, std::memory_order_release); }

 private:
  // The output's thread: the next block of the ring, or silence while nothing plays.
  void FillAudio(uint8_t* dst, int bytes) override {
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

  // The ring being played and where in it playing began; written only while nothing plays.
  const uint8_t* ring_ = nullptr;
  uint32_t ringBytes_ = 0;
  uint64_t ringStart_ = 0;
  std::atomic<bool> playing_{false};
  // Bytes played, in the low 48 bits, and a count of resets above them: a block that was being
  // played while a reset happened does not add to the position afterwards.
  std::atomic<uint64_t> position_{0};
  // Set while FillAudio reads the ring, so that Reset can wait for it.
  std::atomic<bool> filling_{false};
  // Counts RingWritten calls; the output's thread reads it before the ring.
  std::atomic<uint32_t> writes_{0};
  std::unique_ptr<TAudioPlayback> playback_;
};

}  // namespace

std::unique_ptr<TWaveOutput> OpenStandInWaveOutput() {
  auto output = std::make_unique<TStandInWaveOutput>();
  if (!output->Start()) return nullptr;
  return output;
}
