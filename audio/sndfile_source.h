#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/stream.h"

// A stream seen through libsndfile's virtual I/O from where reading began, which libsndfile takes
// for offset 0. An exception from the stream never crosses the library: a read reports the end
// of the data and the failure is noted, so that a short read is not taken for the whole file.
struct TSndFileSource {
  TStream& stream;
  int32_t base;
  bool failed = false;
};

struct TCloseSndFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using TSndFileHandle = std::unique_ptr<SNDFILE, TCloseSndFile>;

// Opens source for reading; null when libsndfile does not take it. info gets what it found.
TSndFileHandle OpenSndFile(TSndFileSource& source, SF_INFO& info);

// True for the containers the engine reads through libsndfile: WAV, AIFF and FLAC.
bool IsSndFileContainer(int format);
bool IsEightBitSndFile(int format);

// Reads up to frames frames as 16-bit values. libsndfile hands floats to a 16-bit read unscaled,
// so they are read as floats and scaled here, full scale to 32767, clipped beyond it.
int64_t ReadSndFileFrames(SNDFILE* file, int format, int16_t* to, int64_t frames, int channels,
                          std::vector<float>& scratch);
