#include "platform/wave_output.h"

#include "platform/backends.h"
#include "platform/windows/sound_outputs.h"

std::unique_ptr<TWaveOutput> TWaveOutput::Open() {
  if (UseStandInSoundOutputs()) return OpenStandInWaveOutput();
  return OpenWinmmWaveOutput();
}
