/*
 * The music decoders share these helpers to open a stream at a known start, close it without
 * letting an exception out, and check the shape of its sound. Failures come back as text in why,
 * for the caller to report.
 */
#include "audio/music_file.h"

#include "audio/sound_file_limits.h"
#include "core/warning.h"

namespace sonvra {

TRef<TStream> open_music_file(const TRef<TObject>& url, int32_t& start, std::string& why) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    why = WhyUrlDidNotOpen(url);
    return nullptr;
  }
  try {
    start = stream->Position();
  } catch (...) {
    // A Position that throws takes the same path as a negative one: the stream is closed before
    // null goes back.
    start = -1;
  }
  if (start < 0) {
    close_music_file(*stream);
    why = "a stream without a position, which a loop cannot go back in";
    return nullptr;
  }
  return stream;
}

void close_music_file(TStream& stream) {
  try {
    stream.CloseIO();
  } catch (...) {
    // A stream that fails to close has nothing more to give.
  }
}

bool music_shape_fits(int64_t channels, int64_t rate, std::string& why) {
  if (channels != 1 && channels != 2) {
    why = std::to_string(channels) + " channels; music has one or two";
    return false;
  }
  if (rate < MIN_SAMPLE_RATE || rate > MAX_SAMPLE_RATE) {
    why = "sample rate of " + std::to_string(rate) + " Hz, outside 1000 to 384000 Hz";
    return false;
  }
  return true;
}

}  // namespace sonvra
