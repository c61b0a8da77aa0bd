/*
 * Decodes an Ogg Vorbis stream into one sample in two stages. TryLoad reads PCM into pieces of a
 * fixed size until the reader reports the end, then allocates the sample at its exact length and
 * copies the pieces in order.
 */
#include "audio/ogg_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/ogg_vorbis_reader.h"
#include "audio/sound_file_limits.h"

namespace {

// Largest sample the loader makes.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t{1} << 30;
// Decoded PCM is gathered in pieces of this size, so that no piece is copied as it grows.
constexpr int32_t PIECE_BYTES = 1 << 20;

}  // namespace

TRef<TAudioSample> TAudioSampleLoaderOGG::TryLoad(const TRef<TStream>& stream) {
  TOggVorbisReader reader(*stream);
  if (!reader.Open()) return nullptr;
  const int channels = reader.Channels();
  if (channels != 1 && channels != 2) return nullptr;
  if (reader.Rate() < MIN_SAMPLE_RATE || reader.Rate() > MAX_SAMPLE_RATE)
    throw TStreamFormatException(
        Str("sample rate of " + std::to_string(reader.Rate()) + " Hz, outside 1000 to 384000 Hz"));
  std::vector<std::unique_ptr<uint8_t[]>> pieces;
  int64_t bytes = 0;
  // Bytes used in the last piece; reads come in whole frames, which a piece holds exactly.
  int32_t last = PIECE_BYTES;
  for (;;) {
    if (last == PIECE_BYTES) {
      pieces.push_back(std::make_unique<uint8_t[]>(PIECE_BYTES));
      last = 0;
    }
    const int32_t n = reader.Read(pieces.back().get() + last, PIECE_BYTES - last);
    if (n < 0) return nullptr;
    if (n == 0) break;
    last += n;
    bytes += n;
    if (bytes > MAX_SAMPLE_BYTES)
      throw TStreamFormatException(Str("more than 1 GiB of decoded sound"));
  }
  // Asked after the loop, since the reader judges by the packets it has decoded.
  if (reader.ChannelsMismatch())
    throw TStreamFormatException(Str("audio data that does not match the header's " +
                                     std::to_string(channels) + " channel" +
                                     (channels == 1 ? "" : "s")));
  const int32_t format = channels == 1 ? AUDIOFMT_MONO_S16_LE : AUDIOFMT_STEREO_S16_LE;
  // A frame is 2 bytes per channel, so 4,000 bytes of stereo give 1,000 frames. The 1 GiB limit
  // keeps the count within int32_t.
  TRef<TAudioSample> sample = AllocAudioSample(static_cast<int32_t>(bytes / (2 * channels)),
                                               static_cast<int32_t>(reader.Rate()), format);
  uint8_t* to = sample->pcm;
  for (const auto& piece : pieces) {
    // From here bytes counts down what is left: 2,500,000 bytes copy as 1,048,576, 1,048,576 and
    // 402,848. Audio that ends exactly on a piece boundary leaves an empty last piece, whose size
    // is 0.
    const auto size = static_cast<size_t>(std::min<int64_t>(bytes, PIECE_BYTES));
    if (size > 0) std::memcpy(to, piece.get(), size);
    to += size;
    bytes -= static_cast<int64_t>(size);
  }
  return sample;
}

void RegisterOggLoader() {
  MakeRef<TAudioSampleLoaderOGG>();
}
