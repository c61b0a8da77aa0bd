#pragma once

#include "audio/audio_sample_loader.h"

// Decodes the first logical bitstream of an Ogg Vorbis stream, whole, into a 16-bit
// little-endian sample (mono or stereo). The stream is left open where decoding stopped.
class TAudioSampleLoaderOGG : public TAudioSampleLoader {
 public:
  // Null when the stream is not Ogg Vorbis, has more than two channels, does not tell its
  // length, or ends or fails before that length is decoded.
  TRef<TAudioSample> TryLoad(const TRef<TStream>& stream) override;
};

// Makes and registers the loader.
void RegisterOggLoader();
