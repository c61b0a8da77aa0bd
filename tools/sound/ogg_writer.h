#pragma once

#include <string>

#include "synth.h"

// Encodes the buffer as an Ogg Vorbis file (variable bit rate at the given quality, -0.1 to 1).
// The stream serial number is fixed so that the same sound always gives the same bytes.
// Returns an empty text on success, else what went wrong.
std::string WriteOggVorbis(const std::string& path, const LoopBuffer& sound, float quality);
