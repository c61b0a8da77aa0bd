#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace sonvra {

constexpr int RING_SIZE = 4096;

// Lock-free ring between exactly one producing and one consuming thread. The producer writes
// the slot before publishing the write index (release), the consumer reads the slot before
// giving it back through the read index (release), so neither ever sees a half-made entry.
// At most RING_SIZE - 1 entries wait; push answers false when the ring is full.
template <class T>
class sound_ring {
 public:
  // Producer side.
  bool full() const {
    return next(write_.load(std::memory_order_relaxed)) == read_.load(std::memory_order_acquire);
  }
  bool push(T value) {
    const uint32_t w = write_.load(std::memory_order_relaxed);
    if (next(w) == read_.load(std::memory_order_acquire)) return false;
    slots_[w] = value;
    write_.store(next(w), std::memory_order_release);
    return true;
  }

  // Consumer side: false when empty.
  bool pop(T& value) {
    const uint32_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    value = slots_[r];
    read_.store(next(r), std::memory_order_release);
    return true;
  }

 private:
  static uint32_t next(uint32_t index) { return (index + 1) % RING_SIZE; }

  std::array<T, RING_SIZE> slots_{};
  std::atomic<uint32_t> read_{0};
  std::atomic<uint32_t> write_{0};
};

}  // namespace sonvra
