#include "platform/wave_output.h"

#include "platform/wave_output_stand_in.h"

std::unique_ptr<TWaveOutput> TWaveOutput::Open() {
  return OpenStandInWaveOutput();
}
