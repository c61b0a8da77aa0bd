#include <string>

#include "core/warning.h"
#include "platform/backends.h"
#include "platform/quiet_alsa.h"
#include "platform/sdl_access.h"

namespace {

// Block length the output asks for: 512 frames, about 11.6 ms.
constexpr int BLOCK_FRAMES = 512;

bool StartSdlAudio() {
  static int started = -1;
  if (started < 0) {
    QuietAlsaErrors();
    PrepareSdl();
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : 0;
  }
  return started == 1;
}

// Once per program: without an output the program goes on silent, and says why.
void WarnNoAudioOutput() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::string why = SDL_GetError();
  if (why.empty()) why = "no sound device answers";
  WriteWarning("no sound output: " + why +
               "; the program runs silent. SDL_AUDIODRIVER picks the output (for example "
               "pulseaudio, pipewire or alsa; dummy for none)");
}

class TSdlAudioPlayback final : public TAudioPlayback {
 public:
  explicit TSdlAudioPlayback(SDL_AudioDeviceID device) : device_(device) {}
  // Closing waits for a callback in progress, so the source is not called afterwards.
  ~TSdlAudioPlayback() override { SDL_CloseAudioDevice(device_); }

  // SDL's audio thread: one block for the device.
  static void SDLCALL Fill(void* userdata, Uint8* stream, int len) {
    static_cast<TAudioSource*>(userdata)->FillAudio(stream, len);
    RunAudioTap(stream, len);
  }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<TAudioPlayback> OpenSdlAudioPlayback(TAudioSource& source) {
  if (!StartSdlAudio()) {
    WarnNoAudioOutput();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AUDIO_OUTPUT_RATE;
  want.format = AUDIO_S16LSB;
  want.channels = AUDIO_OUTPUT_CHANNELS;
  want.samples = BLOCK_FRAMES;
  want.callback = &TSdlAudioPlayback::Fill;
  want.userdata = &source;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    WarnNoAudioOutput();
    return nullptr;
  }
  auto playback = std::make_unique<TSdlAudioPlayback>(device);
  SDL_PauseAudioDevice(device, 0);
  return playback;
}
