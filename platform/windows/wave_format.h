#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

// The engine's output format (audio_playback.h) as Windows' sound calls take it.
WAVEFORMATEX OutputWaveFormat();
