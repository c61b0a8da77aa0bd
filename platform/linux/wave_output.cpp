#include "platform/wave_output.h"

#include "platform/stand_in_wave_output.h"

std::unique_ptr<TWaveOutput> TWaveOutput::Open() {
  return OpenStandInWaveOutput();
}
