#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/backends.h"

namespace {

class TStandInStreamingOutput final : public TStreamingOutput, private TAudioSource {
 public:
  explicit TStandInStreamingOutput(uint32_t bufferBytes);
  bool Start();
  ~TStandInStreamingOutput() override;

  uint32_t BufferBytes() const override { return bufferBytes_; }
  bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& first, uint32_t& firstBytes,
            uint8_t*& second, uint32_t& secondBytes) override;
  bool Unlock() override;
  bool SetNotificationPositions(const uint32_t* offsets, int count, TAudioEvent& event) override;
  bool Play() override;
  bool Stop() override;
  bool CurrentPosition(uint32_t& playCursor) const override;

 private:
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

TStandInStreamingOutput::TStandInStreamingOutput(uint32_t bufferBytes)
    : bufferBytes_(bufferBytes), buffer_(new uint8_t[bufferBytes]()) {}

bool TStandInStreamingOutput::Start() {
  playback_ = OpenAudioPlayback(*this);
  return playback_ != nullptr;
}

TStandInStreamingOutput::~TStandInStreamingOutput() {
  playback_.reset();
}

bool TStandInStreamingOutput::Lock(uint32_t offset, uint32_t bytes, uint8_t*& first,
                                   uint32_t& firstBytes, uint8_t*& second, uint32_t& secondBytes) {
  if (locked_ || offset >= bufferBytes_ || bytes == 0 || bytes > bufferBytes_) return false;
  locked_ = true;
  lockedRegion_.store(static_cast<uint64_t>(offset) << 32 | static_cast<uint64_t>(bytes) << 1 | 1u);
  // Waits out a block the output's thread began before it could see the lock (a memory copy).
  while (reading_.load()) {
  }
  first = buffer_.get() + offset;
  firstBytes = std::min(bytes, bufferBytes_ - offset);
  secondBytes = bytes - firstBytes;
  second = secondBytes ? buffer_.get() : nullptr;
  return true;
}

bool TStandInStreamingOutput::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  lockedRegion_.store(0);
  return true;
}

bool TStandInStreamingOutput::SetNotificationPositions(const uint32_t* offsets, int count,
                                                       TAudioEvent& event) {
  if (playing_.load() || count < 0 || count > MAX_NOTIFICATIONS) return false;
  for (int i = 0; i < count; ++i)
    if (offsets[i] >= bufferBytes_) return false;
  std::copy(offsets, offsets + count, notifications_);
  notificationCount_ = count;
  event_ = &event;
  return true;
}

bool TStandInStreamingOutput::Play() {
  playing_.store(true);
  return true;
}

bool TStandInStreamingOutput::Stop() {
  playing_.store(false);
  return true;
}

bool TStandInStreamingOutput::CurrentPosition(uint32_t& playCursor) const {
  playCursor = cursor_.load();
  return true;
}

void TStandInStreamingOutput::FillAudio(uint8_t* dst, int bytes) {
  if (!playing_.load()) {
    std::memset(dst, 0, static_cast<size_t>(bytes));
    return;
  }
  reading_.store(true);
  const uint64_t region = lockedRegion_.load();
  const uint32_t start = cursor_.load();
  uint32_t at = start;
  for (int done = 0; done < bytes;) {
    const uint32_t run = std::min(bufferBytes_ - at, static_cast<uint32_t>(bytes - done));
    if ((region & 1u) == 0) {
      std::memcpy(dst + done, buffer_.get() + at, run);
    } else {
      // Bytes being written now play as silence, as a sound card plays whatever is there.
      const auto lockOffset = static_cast<uint32_t>(region >> 32);
      const auto lockBytes = static_cast<uint32_t>(region & 0xFFFFFFFFu) >> 1;
      for (uint32_t i = 0; i < run; ++i) {
        const uint32_t past = (at + i + bufferBytes_ - lockOffset) % bufferBytes_;
        dst[done + static_cast<int>(i)] = past < lockBytes ? 0 : buffer_[at + i];
      }
    }
    done += static_cast<int>(run);
    at = (at + run) % bufferBytes_;
  }
  reading_.store(false);
  cursor_.store(at);
  // A notification fires when the cursor reaches its offset: at a distance of 1 to bytes ahead
  // of where this block began (a whole lap for the offset the block began at).
  bool reached = false;
  for (int i = 0; i < notificationCount_; ++i) {
    uint64_t ahead = (notifications_[i] + bufferBytes_ - start) % bufferBytes_;
    if (ahead == 0) ahead = bufferBytes_;
    if (ahead <= static_cast<uint64_t>(bytes)) reached = true;
  }
  if (reached && event_) event_->Set();
}

}  // namespace

std::unique_ptr<TStreamingOutput> CreateStandInStreamingOutput(uint32_t bufferBytes) {
  if (bufferBytes == 0 || bufferBytes > MAX_STREAMING_BUFFER_BYTES ||
      bufferBytes % AUDIO_OUTPUT_FRAME_BYTES != 0)
    return nullptr;
  auto output = std::make_unique<TStandInStreamingOutput>(bufferBytes);
  if (!output->Start()) return nullptr;
  return output;
}

bool StandInStreamingOutputAvailable() {
  return CreateStandInStreamingOutput(AUDIO_OUTPUT_FRAME_BYTES) != nullptr;
}
