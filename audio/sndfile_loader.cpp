/*
 * Decodes a whole sound file into one TAudioSample. TryLoad recognises the file, checks its shape,
 * decodes it in pieces of 16-bit values, and allocates the sample only once the real number of
 * frames is known. The pieces are then copied in order, narrowed to a byte per value for 8-bit
 * files. Stream exceptions arrive only as source.failed, so that flag is tested after the library
 * has read.
 */
#include "audio/sndfile_loader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/sndfile_source.h"
#include "audio/sound_file_limits.h"
#include "core/exceptions.h"

static_assert(std::endian::native == std::endian::little,
              "16-bit frames from libsndfile are native-endian and stored as little-endian");

namespace {

// Largest sample the loader makes.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t{1} << 30;
// Frames decoded per read; pieces are gathered so that nothing is sized from the header.
constexpr sf_count_t PIECE_FRAMES = 1 << 16;

}  // namespace

TRef<TAudioSample> TAudioSampleLoaderSndFile::TryLoad(const TRef<TStream>& stream) {
  TSndFileSource source{*stream, stream->Position()};
  if (source.base < 0) return nullptr;
  SF_INFO info{};
  TSndFileHandle file = OpenSndFile(source, info);
  // The container test precedes the checks that throw, so a file meant for another loader gives
  // null and not an exception.
  if (!file || source.failed || !IsSndFileContainer(info.format)) return nullptr;
  if (info.channels < 1) return nullptr;
  if (info.channels > 2)
    throw TStreamFormatException(
        Str(std::to_string(info.channels) + " channels; sounds have one or two"));
  if (info.samplerate < MIN_SAMPLE_RATE || info.samplerate > MAX_SAMPLE_RATE)
    throw TStreamFormatException(Str("sample rate of " + std::to_string(info.samplerate) +
                                     " Hz, outside 1000 to 384000 Hz"));
  std::vector<float> scratch;
  const int channels = info.channels;
  // A negative count becomes 0, and the loop then reads nothing.
  const sf_count_t claimed = std::max<sf_count_t>(info.frames, 0);
  std::vector<std::unique_ptr<int16_t[]>> pieces;
  sf_count_t frames = 0;
  while (frames < claimed) {
    auto piece = std::make_unique<int16_t[]>(static_cast<size_t>(PIECE_FRAMES * channels));
    const sf_count_t want = std::min(PIECE_FRAMES, claimed - frames);
    const sf_count_t got =
        ReadSndFileFrames(file.get(), info.format, piece.get(), want, channels, scratch);
    if (got < 0 || source.failed) return nullptr;
    if (got == 0) break;
    frames += got;
    pieces.push_back(std::move(piece));
    // The limit counts two bytes per value even for 8-bit files, so stereo may reach 268,435,456
    // frames. It also keeps frames small enough for the cast to int32_t below.
    if (frames * 2 * channels > MAX_SAMPLE_BYTES)
      throw TStreamFormatException(Str("more than 1 GiB of decoded sound"));
    // Stopping at the first short read means that only the last piece can be partly filled, which
    // the copy below relies on.
    if (got < want) break;
  }
  // A short read may be the end of the data or a decoding error; only the library's error state
  // tells them apart.
  if (source.failed || sf_error(file.get()) != SF_ERR_NO_ERROR) return nullptr;

  const bool eight = IsEightBitSndFile(info.format);
  const int32_t format = eight ? (channels == 1 ? AUDIOFMT_MONO_U8 : AUDIOFMT_STEREO_U8)
                               : (channels == 1 ? AUDIOFMT_MONO_S16_LE : AUDIOFMT_STEREO_S16_LE);
  TRef<TAudioSample> sample =
      AllocAudioSample(static_cast<int32_t>(frames), info.samplerate, format);
  uint8_t* to = sample->pcm;
  sf_count_t left = frames * channels;
  for (const auto& piece : pieces) {
    // Counts values, not frames: 70,000 stereo frames are 140,000 values, copied as 131,072 and
    // then 8,928.
    const auto n = static_cast<size_t>(std::min<sf_count_t>(left, PIECE_FRAMES * channels));
    if (eight) {
      // libsndfile gives 8-bit values in the top byte, exactly.
      for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>((piece[i] >> 8) + 128);
      to += n;
    } else {
      std::memcpy(to, piece.get(), n * 2);
      to += n * 2;
    }
    left -= static_cast<sf_count_t>(n);
  }
  return sample;
}

void RegisterSndFileLoader() {
  MakeRef<TAudioSampleLoaderSndFile>();
}
