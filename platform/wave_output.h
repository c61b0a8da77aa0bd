#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio_playback.h"

// The wave output: plays one ring of the caller's bytes over and over, submitted once, and
// tells how many bytes it has played. Output format as in audio_playback.h.
class TWaveOutput final : private TAudioSource {
 public:
  // Null when there is no output to open.
  static std::unique_ptr<TWaveOutput> Open();
  // Closes the output; the ring is not read once the destructor has returned.
  ~TWaveOutput() override;
  TWaveOutput(const TWaveOutput&) = delete;
  TWaveOutput& operator=(const TWaveOutput&) = delete;

  // Starts playing the ring from its first byte, looping until Reset. The ring stays in place
  // and readable until Reset or close. False when a ring is already playing, or the ring is
  // empty or not whole frames.
  bool WriteLooping(const uint8_t* ring, uint32_t bytes);
  // Bytes played since the output opened or was last reset; false when it cannot tell.
  bool PlayPosition(uint64_t& bytes) const;
  // Stops playing and sets the position back to 0. Once it returns the ring is no longer read.
  void Reset();
  // Tells the output that bytes of the playing ring were rewritten: what was written before the
  // call is what its thread reads.
  void RingWritten();

 private:
  TWaveOutput() = default;
  // The output's thread: the next block of the ring, or silence while nothing plays.
  void FillAudio(uint8_t* dst, int bytes) override;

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
