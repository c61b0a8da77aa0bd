#pragma once

#include "audio/audio_sample_loader.h"

// Decodes WAV (8, 16, 24 and 32-bit integer PCM, 32-bit float), AIFF and FLAC files, mono or
// stereo, whole, through libsndfile. 8-bit files become unsigned 8-bit samples; every other
// depth becomes signed 16-bit little-endian, floats clipped to full scale. Other containers
// libsndfile knows (Ogg among them) are left to their own loaders.
class TAudioSampleLoaderSndFile : public TAudioSampleLoader {
 public:
  // Null when the stream is not one of those formats or is damaged. Throws a
  // TStreamFormatException saying why for a file of a known format that cannot be right: more
  // than two channels, a sample rate outside 1,000 to 384,000 Hz, or more than 1 GiB of
  // decoded sound. The length is what decodes, never more than the header claims.
  TRef<TAudioSample> TryLoad(const TRef<TStream>& stream) override;
};

// Makes and registers the loader.
void RegisterSndFileLoader();
