#pragma once

#include <string>

// The choice between Windows' own sound outputs (wave-out, DirectSound) and the stand-ins over
// SDL's output, which the headless output also goes through.

// True under the headless output, and when SDL_AUDIODRIVER names one of SDL's outputs: a
// program (or a test capturing what plays with SDL's "disk" output) that picks an SDL output by
// name gets it, on Windows as on Linux.
bool UseStandInSoundOutputs();

// Once per program, whichever of Windows' own outputs fails first: the program goes on silent,
// and says why.
void WarnNoSoundOutput(const std::string& why);
