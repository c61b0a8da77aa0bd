#pragma once

#include <memory>

#include "platform/wave_output.h"

// The wave output played through OpenAudioPlayback (SDL, or the headless output): what Linux
// has, and what Windows uses under the headless output. Null when that output does not open.
std::unique_ptr<TWaveOutput> OpenStandInWaveOutput();
