#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_event.h"
#include "platform/audio_playback.h"

// The streaming output: a buffer of the caller's size that plays in a loop while the caller
// writes ahead of its play cursor, with position notifications that set an event when the
// cursor reaches them. Output format as in audio_playback.h. On Windows it is a DirectSound
// buffer; elsewhere, and under the headless output, a stand-in over the system's default output.
class TStreamingOutput {
 public:
  static constexpr int MAX_NOTIFICATIONS = 4;

  // Opens the output with a zeroed buffer of bufferBytes (whole frames), stopped with its
  // cursor at 0; null when there is no output or the size is not usable.
  static std::unique_ptr<TStreamingOutput> Create(uint32_t bufferBytes);
  // Closes the output; the buffer is not read once the destructor has returned.
  virtual ~TStreamingOutput() = default;

  virtual uint32_t BufferBytes() const = 0;
  // The bytes at offset for writing, split in two where they wrap past the buffer's end (the
  // second region is null and 0 bytes when they do not). False when offset or count is out of
  // range or a region is still locked.
  virtual bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& first, uint32_t& firstBytes,
                    uint8_t*& second, uint32_t& secondBytes) = 0;
  // Ends the lock; what was written into the regions is what the output reads. False when
  // nothing was locked.
  virtual bool Unlock() = 0;
  // The event is set whenever the play cursor reaches one of the offsets. Only while stopped;
  // false for more than MAX_NOTIFICATIONS offsets or an offset outside the buffer.
  virtual bool SetNotificationPositions(const uint32_t* offsets, int count, TAudioEvent& event) = 0;
  // Plays the buffer in a loop from the cursor.
  virtual bool Play() = 0;
  // Stops playing; the cursor stays where it is.
  virtual bool Stop() = 0;
  // The byte offset in the buffer that plays next.
  virtual bool CurrentPosition(uint32_t& playCursor) const = 0;

 protected:
  TStreamingOutput() = default;
  TStreamingOutput(const TStreamingOutput&) = delete;
  TStreamingOutput& operator=(const TStreamingOutput&) = delete;
};

// Whether a streaming output can be made on this system, without keeping one open: on Windows
// whether DirectSound's library loads and offers its entry point; elsewhere, and under the
// headless output, whether one opens.
bool StreamingOutputAvailable();
