#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <atomic>
#include <string>

#include "platform/backends.h"
#include "platform/windows/sound_outputs.h"
#include "platform/windows/wave_format.h"

namespace {

// A ring this many times over plays for years: as good as looping for ever.
constexpr DWORD LOOP_COUNT = 0x7FFFFFFF;

// The reason for the warning when the device does not open.
std::string WaveOutFailure(MMRESULT result) {
  char text[MAXERRORLENGTH] = {};
  if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) text[0] = '\0';
  return "waveOutOpen answered " + std::to_string(result) +
         (text[0] ? std::string(" (") + text + ")" : std::string());
}

// The system's wave-out device on the default mapper, with no completion callback: the ring is
// one prepared header that loops, and the play position says how far it got.
class TWinmmWaveOutput final : public TWaveOutput {
 public:
  explicit TWinmmWaveOutput(HWAVEOUT device) : device_(device) {}
  ~TWinmmWaveOutput() override {
    waveOutReset(device_);
    Unprepare();
    waveOutClose(device_);
  }

  // The timer thread (restarts after an underrun) or the game thread: one system call that
  // queues the prepared header, no allocation.
  bool WriteLooping(const uint8_t* ring, uint32_t bytes) override {
    if (playing_.load() || !ring || bytes == 0 || bytes % AUDIO_OUTPUT_FRAME_BYTES != 0)
      return false;
    if (!Prepare(ring, bytes)) return false;
    // The flags left by the last play (done) go; the loop and the preparation stay.
    header_.dwFlags &= WHDR_PREPARED | WHDR_BEGINLOOP | WHDR_ENDLOOP;
    if (waveOutWrite(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) return false;
    playing_.store(true);
    return true;
  }

  // The timer thread: one system call.
  bool PlayPosition(uint64_t& bytes) const override {
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(device_, &time, sizeof time) != MMSYSERR_NOERROR) return false;
    // The device may answer in another unit than asked for; then it cannot tell.
    if (time.wType != TIME_BYTES) return false;
    bytes = time.u.cb;
    return true;
  }

  // The timer thread or the game thread: once the device has given the header back, it no
  // longer reads the ring.
  void Reset() override {
    waveOutReset(device_);
    playing_.store(false);
  }

  // The timer thread: the device reads the ring where it lies, so making the writes visible is
  // all there is to do.
  void RingWritten() override { std::atomic_thread_fence(std::memory_order_release); }

 private:
  // The header covers the ring that is being submitted; it is prepared anew only for another
  // ring, which the device never asks for once it plays.
  bool Prepare(const uint8_t* ring, uint32_t bytes) {
    const auto data = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(ring));
    if ((header_.dwFlags & WHDR_PREPARED) && header_.lpData == data &&
        header_.dwBufferLength == bytes)
      return true;
    Unprepare();
    header_ = WAVEHDR{};
    header_.lpData = data;
    header_.dwBufferLength = bytes;
    header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header_.dwLoops = LOOP_COUNT;
    return waveOutPrepareHeader(device_, &header_, sizeof header_) == MMSYSERR_NOERROR;
  }

  void Unprepare() {
    if (header_.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &header_, sizeof header_);
    header_.dwFlags = 0;
  }

  HWAVEOUT device_;
  WAVEHDR header_{};
  std::atomic<bool> playing_{false};
};

}  // namespace

std::unique_ptr<TWaveOutput> OpenWinmmWaveOutput() {
  WAVEFORMATEX format = OutputWaveFormat();
  HWAVEOUT device = nullptr;
  const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  if (result != MMSYSERR_NOERROR) {
    WarnNoSoundOutput(WaveOutFailure(result));
    return nullptr;
  }
  return std::make_unique<TWinmmWaveOutput>(device);
}
