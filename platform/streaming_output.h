#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio_event.h"
#include "platform/audio_playback.h"

// The streaming output: a buffer of the caller's size that plays in a loop while the caller
// writes ahead of its play cursor, with position notifications that set an event when the
// cursor reaches them. Output format as in audio_playback.h.
class TStreamingOutput final : private TAudioSource {
 public:
  static constexpr int MAX_NOTIFICATIONS = 4;

  // Opens the output with a zeroed buffer of bufferBytes (whole frames), stopped with its
  // cursor at 0; null when there is no output or the size is not usable.
  static std::unique_ptr<TStreamingOutput> Create(uint32_t bufferBytes);
  // Closes the output; the buffer is not read once the destructor has returned.
  ~TStreamingOutput() override;
  TStreamingOutput(const TStreamingOutput&) = delete;
  TStreamingOutput& operator=(const TStreamingOutput&) = delete;

  uint32_t BufferBytes() const { return bufferBytes_; }
  // The bytes at offset for writing, split in two where they wrap past the buffer's end (the
  // second region is null and 0 bytes when they do not). False when offset or count is out of
  // range or a region is still locked.
  bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& first, uint32_t& firstBytes,
            uint8_t*& second, uint32_t& secondBytes);
  // Ends the lock; what was written into the regions is what the output's thread reads. False
  // when nothing was locked.
  bool Unlock();
  // The event is set whenever the play cursor reaches one of the offsets. Only while stopped;
  // false for more than MAX_NOTIFICATIONS offsets or an offset outside the buffer.
  bool SetNotificationPositions(const uint32_t* offsets, int count, TAudioEvent& event);
  // Plays the buffer in a loop from the cursor.
  bool Play();
  // Stops playing; the cursor stays where it is.
  bool Stop();
  // The byte offset in the buffer that plays next.
  bool CurrentPosition(uint32_t& playCursor) const;

 private:
  explicit TStreamingOutput(uint32_t bufferBytes);
  // The output's thread: the next block of the buffer, or silence while stopped.
  void FillAudio(uint8_t* dst, int bytes) override;

  const uint32_t bufferBytes_;
  std::unique_ptr<uint8_t[]> buffer_;
  bool locked_ = false;
  // The region locked for writing, as one word the output's thread reads in one go: offset in
  // the high half, byte count above the lowest bit, the lowest bit set while locked. The output's
  // thread leaves out what lies in it, and a lock waits while a block is being read (reading_),
  // so the two never touch the same bytes at once.
  std::atomic<uint64_t> lockedRegion_{0};
  std::atomic<bool> reading_{false};
  std::atomic<bool> playing_{false};
  std::atomic<uint32_t> cursor_{0};
  uint32_t notifications_[MAX_NOTIFICATIONS] = {};
  int notificationCount_ = 0;
  TAudioEvent* event_ = nullptr;
  std::unique_ptr<TAudioPlayback> playback_;
};

// Whether a streaming output can be created on this system: opens one and closes it again.
bool StreamingOutputAvailable();
