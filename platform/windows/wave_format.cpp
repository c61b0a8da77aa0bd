/*
 * Fills in the PCM description of the engine's 16-bit output that the wave-out and DirectSound
 * code both pass to Windows.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/windows/wave_format.h"

#include "platform/audio_playback.h"

WAVEFORMATEX OutputWaveFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = AUDIO_OUTPUT_CHANNELS;
  format.nSamplesPerSec = AUDIO_OUTPUT_RATE;
  // For PCM this must equal the sample rate times the block alignment.
  format.nAvgBytesPerSec = AUDIO_OUTPUT_RATE * AUDIO_OUTPUT_FRAME_BYTES;
  format.nBlockAlign = AUDIO_OUTPUT_FRAME_BYTES;
  format.wBitsPerSample = 16;
  return format;
}
