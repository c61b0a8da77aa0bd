#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>
// After mmsystem.h, for its wave format.
#include <dsound.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backends.h"
#include "platform/windows/sound_outputs.h"
#include "platform/windows/wave_format.h"

namespace {

using TDirectSoundCreate = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

// The position-notification interface's id, spelled out: the headers only declare it, and the
// library that defines it would be linked for nothing else.
constexpr GUID NOTIFY_INTERFACE = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

// DirectSound is loaded at run time, once, and kept for the process: a system without it (or a
// Wine with it disabled) still runs, with the other outputs. Null when the library does not load
// or lacks the entry point.
TDirectSoundCreate DirectSoundEntry() {
  static const TDirectSoundCreate entry = []() -> TDirectSoundCreate {
    HMODULE library = LoadLibraryW(L"dsound.dll");
    if (library == nullptr) return nullptr;
    // Through the one function type that any other may be cast to without a warning.
    return reinterpret_cast<TDirectSoundCreate>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DirectSoundCreate")));
  }();
  return entry;
}

std::string DirectSoundFailure(const char* call, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return std::string(call) + " answered " + code;
}

template <typename T>
void Release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// A looping DirectSound buffer on the default device, at priority level for the desktop window,
// with the primary buffer set to the output format and the play cursor asked to be accurate.
// Lock, Unlock, Play, Stop and CurrentPosition run on the device's playback thread: each is one
// DirectSound call, with no allocation; Unlock also runs the audio tap over what was written.
class TDirectSoundOutput final : public TStreamingOutput {
 public:
  explicit TDirectSoundOutput(uint32_t bufferBytes) : bufferBytes_(bufferBytes) {}
  ~TDirectSoundOutput() override {
    if (secondary_ != nullptr) secondary_->Stop();
    Release(notify_);
    Release(primary_);
    Release(secondary_);
    Release(sound_);
  }

  // Empty on success, else the reason for the warning.
  std::string Open(TDirectSoundCreate create) {
    HRESULT result = create(nullptr, &sound_, nullptr);
    if (FAILED(result)) return DirectSoundFailure("DirectSoundCreate", result);
    result = sound_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (FAILED(result)) return DirectSoundFailure("SetCooperativeLevel", result);
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    result = sound_->GetCaps(&caps);
    if (FAILED(result)) return DirectSoundFailure("GetCaps", result);
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    result = sound_->CreateSoundBuffer(&primary, &primary_, nullptr);
    if (FAILED(result)) return DirectSoundFailure("CreateSoundBuffer", result);
    WAVEFORMATEX format = OutputWaveFormat();
    result = primary_->SetFormat(&format);
    if (FAILED(result)) return DirectSoundFailure("SetFormat", result);
    DSBUFFERDESC streaming{};
    streaming.dwSize = sizeof streaming;
    // Global focus: the game is heard whichever window is in front.
    streaming.dwFlags =
        DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
    streaming.dwBufferBytes = bufferBytes_;
    streaming.lpwfxFormat = &format;
    result = sound_->CreateSoundBuffer(&streaming, &secondary_, nullptr);
    if (FAILED(result)) return DirectSoundFailure("CreateSoundBuffer", result);
    result = secondary_->QueryInterface(NOTIFY_INTERFACE, reinterpret_cast<void**>(&notify_));
    if (FAILED(result)) return DirectSoundFailure("QueryInterface", result);
    // A new buffer's bytes are whatever the device had; the output starts silent.
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    if (!Lock(0, bufferBytes_, first, firstBytes, second, secondBytes))
      return "the new buffer did not lock";
    std::memset(first, 0, firstBytes);
    if (!Unlock()) return "the new buffer did not unlock";
    return {};
  }

  uint32_t BufferBytes() const override { return bufferBytes_; }

  bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& first, uint32_t& firstBytes,
            uint8_t*& second, uint32_t& secondBytes) override {
    if (locked_ || offset >= bufferBytes_ || bytes == 0 || bytes > bufferBytes_) return false;
    HRESULT result = LockRegion(offset, bytes);
    // A buffer whose memory the system took back is restored; what it held is written anew.
    if (result == DSERR_BUFFERLOST && SUCCEEDED(secondary_->Restore()))
      result = LockRegion(offset, bytes);
    if (FAILED(result)) return false;
    locked_ = true;
    first = static_cast<uint8_t*>(lockedFirst_);
    firstBytes = lockedFirstBytes_;
    second = lockedSecondBytes_ ? static_cast<uint8_t*>(lockedSecond_) : nullptr;
    secondBytes = second ? lockedSecondBytes_ : 0;
    return true;
  }

  bool Unlock() override {
    if (!locked_) return false;
    locked_ = false;
    RunAudioTap(static_cast<const uint8_t*>(lockedFirst_), static_cast<int>(lockedFirstBytes_));
    if (lockedSecondBytes_ != 0)
      RunAudioTap(static_cast<const uint8_t*>(lockedSecond_), static_cast<int>(lockedSecondBytes_));
    return SUCCEEDED(
        secondary_->Unlock(lockedFirst_, lockedFirstBytes_, lockedSecond_, lockedSecondBytes_));
  }

  bool SetNotificationPositions(const uint32_t* offsets, int count, TAudioEvent& event) override {
    if (playing_.load() || count < 0 || count > MAX_NOTIFICATIONS) return false;
    const auto handle = static_cast<HANDLE>(event.SystemHandle());
    if (handle == nullptr) return false;
    DSBPOSITIONNOTIFY positions[MAX_NOTIFICATIONS];
    for (int i = 0; i < count; ++i) {
      if (offsets[i] >= bufferBytes_) return false;
      positions[i].dwOffset = offsets[i];
      positions[i].hEventNotify = handle;
    }
    return SUCCEEDED(notify_->SetNotificationPositions(static_cast<DWORD>(count), positions));
  }

  bool Play() override {
    if (FAILED(secondary_->Play(0, 0, DSBPLAY_LOOPING))) return false;
    playing_.store(true);
    return true;
  }

  bool Stop() override {
    playing_.store(false);
    return SUCCEEDED(secondary_->Stop());
  }

  bool CurrentPosition(uint32_t& playCursor) const override {
    DWORD play = 0;
    DWORD write = 0;
    if (FAILED(secondary_->GetCurrentPosition(&play, &write))) return false;
    playCursor = play;
    return true;
  }

 private:
  HRESULT LockRegion(uint32_t offset, uint32_t bytes) {
    return secondary_->Lock(offset, bytes, &lockedFirst_, &lockedFirstBytes_, &lockedSecond_,
                            &lockedSecondBytes_, 0);
  }

  const uint32_t bufferBytes_;
  IDirectSound* sound_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
  IDirectSoundBuffer* secondary_ = nullptr;
  IDirectSoundNotify* notify_ = nullptr;
  // The regions of the lock in progress, which Unlock hands back.
  bool locked_ = false;
  void* lockedFirst_ = nullptr;
  DWORD lockedFirstBytes_ = 0;
  void* lockedSecond_ = nullptr;
  DWORD lockedSecondBytes_ = 0;
  // Notifications are fixed only while stopped; Play and Stop come from the playback thread.
  std::atomic<bool> playing_{false};
};

}  // namespace

std::unique_ptr<TStreamingOutput> CreateDirectSoundOutput(uint32_t bufferBytes) {
  if (bufferBytes == 0 || bufferBytes > MAX_STREAMING_BUFFER_BYTES ||
      bufferBytes % AUDIO_OUTPUT_FRAME_BYTES != 0)
    return nullptr;
  const TDirectSoundCreate create = DirectSoundEntry();
  if (create == nullptr) return nullptr;
  auto output = std::make_unique<TDirectSoundOutput>(bufferBytes);
  const std::string failure = output->Open(create);
  if (!failure.empty()) {
    WarnNoSoundOutput(failure);
    return nullptr;
  }
  return output;
}

bool DirectSoundAvailable() {
  return DirectSoundEntry() != nullptr;
}
