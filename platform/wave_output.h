#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_playback.h"

// The wave output: plays one ring of the caller's bytes over and over, submitted once, and
// tells how many bytes it has played. Output format as in audio_playback.h. On Windows it is
// the system's wave-out device; elsewhere, and under the headless output, a stand-in over the
// system's default output.
class TWaveOutput {
 public:
  // Null when there is no output to open.
  static std::unique_ptr<TWaveOutput> Open();
  // Closes the output; the ring is not read once the destructor has returned.
  virtual ~TWaveOutput() = default;

  // Starts playing the ring from its first byte, looping until Reset. The ring stays in place
  // and readable until Reset or close. False when a ring is already playing, or the ring is
  // empty or not whole frames.
  virtual bool WriteLooping(const uint8_t* ring, uint32_t bytes) = 0;
  // Bytes played since the output opened or was last reset; false when it cannot tell. On
  // Windows the device counts in 32 bits, which wrap after 4 GiB, about 6.8 hours of the output
  // format: a caller that plays longer without a reset gets a count that starts over from 0.
  virtual bool PlayPosition(uint64_t& bytes) const = 0;
  // Stops playing and sets the position back to 0. Once it returns the ring is no longer read.
  virtual void Reset() = 0;
  // Tells the output that bytes of the playing ring were rewritten: what was written before the
  // call is what the output reads.
  virtual void RingWritten() = 0;

 protected:
  TWaveOutput() = default;
  TWaveOutput(const TWaveOutput&) = delete;
  TWaveOutput& operator=(const TWaveOutput&) = delete;
};
