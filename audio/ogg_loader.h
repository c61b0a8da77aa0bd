#pragma once

#include "audio/audio_sample_loader.h"

// Decodes the first logical bitstream of an Ogg Vorbis stream, whole, into a 16-bit
// little-endian sample (mono or stereo). The stream is left open where decoding stopped.
class TAudioSampleLoaderOGG : public TAudioSampleLoader {
 public:
  // Null when the stream is not Ogg Vorbis, has more than two channels, or is damaged or fails
  // before its audio ends. Throws a TStreamFormatException saying why for Ogg Vorbis that
  // cannot be right: a sample rate outside 1,000 to 384,000 Hz, audio data that does not
  // match the header's channel count, or more than 1 GiB of decoded sound. The length is what
  // decodes; the granule positions of the pages are not trusted for it.
  TRef<TAudioSample> TryLoad(const TRef<TStream>& stream) override;
};

// Makes and registers the loader.
void RegisterOggLoader();
