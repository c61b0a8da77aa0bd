#include "platform/windows/sound_outputs.h"

#include <atomic>
#include <cstdlib>

#include "core/warning.h"
#include "platform/audio_playback.h"

bool UseStandInSoundOutputs() {
  if (IsHeadlessAudioOutput()) return true;
  // The C runtime's copy of the environment, which SDL reads too.
  const char* sdlOutput = std::getenv("SDL_AUDIODRIVER");
  return sdlOutput != nullptr && sdlOutput[0] != '\0';
}

void WarnNoSoundOutput(const std::string& why) {
  static std::atomic<bool> warned{false};
  if (warned.exchange(true)) return;
  WriteWarning("no sound output: " + why + "; the program runs silent");
}
