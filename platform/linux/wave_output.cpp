#include "platform/wave_output.h"

#include "platform/backends.h"

std::unique_ptr<TWaveOutput> TWaveOutput::Open() {
  return OpenStandInWaveOutput();
}
