#include "audio/sndfile_loader.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"

static_assert(std::endian::native == std::endian::little,
              "16-bit frames from libsndfile are native-endian and stored as little-endian");

namespace {

// Largest sample the loader makes.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t{1} << 30;
constexpr int64_t MIN_SAMPLE_RATE = 1000;
constexpr int64_t MAX_SAMPLE_RATE = 384000;
// Frames decoded per read; pieces are gathered so that nothing is sized from the header.
constexpr sf_count_t PIECE_FRAMES = 1 << 16;

// The stream seen from where the loader was asked, which libsndfile takes for offset 0. An
// exception from the stream never crosses the library: a read reports the end of the data and
// the failure is noted, so that a short sample is not taken for the whole file.
struct TSource {
  TStream& stream;
  int32_t base;
  bool failed = false;
};

sf_count_t FileLength(void* user) {
  auto* s = static_cast<TSource*>(user);
  try {
    const int32_t length = s->stream.Length();
    return length < s->base ? 0 : length - s->base;
  } catch (...) {
    s->failed = true;
    return 0;
  }
}

sf_count_t Tell(void* user) {
  auto* s = static_cast<TSource*>(user);
  try {
    return s->stream.Position() - s->base;
  } catch (...) {
    s->failed = true;
    return -1;
  }
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* s = static_cast<TSource*>(user);
  try {
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to += s->stream.Position() - s->base;
    if (whence == SEEK_END) to += FileLength(user);
    if (to < 0 || to > INT32_MAX - int64_t{s->base}) return -1;
    const int32_t at = s->stream.SeekTo(static_cast<int32_t>(to + s->base));
    return at < 0 ? -1 : at - s->base;
  } catch (...) {
    s->failed = true;
    return -1;
  }
}

sf_count_t Read(void* buffer, sf_count_t count, void* user) {
  auto* s = static_cast<TSource*>(user);
  if (s->failed || count <= 0) return 0;
  try {
    const auto wanted = static_cast<int32_t>(std::min<sf_count_t>(count, INT32_MAX));
    const int32_t got = s->stream.ReadSome(buffer, wanted);
    return got > 0 ? got : 0;
  } catch (...) {
    s->failed = true;
    return 0;
  }
}

sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}

struct TCloseSndFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

bool IsKnownContainer(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_FLAC:
      return true;
    default:
      return false;
  }
}

bool IsFloat(int format) {
  const int sub = format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

// Frames as 16-bit values. libsndfile hands floats to a 16-bit read unscaled, so they are read as
// floats and scaled here, full scale to 32767, clipped beyond it.
sf_count_t ReadFrames(SNDFILE* file, bool floats, int16_t* to, sf_count_t frames, int channels,
                      std::vector<float>& scratch) {
  if (!floats) return sf_readf_short(file, to, frames);
  scratch.resize(static_cast<size_t>(frames * channels));
  const sf_count_t got = sf_readf_float(file, scratch.data(), frames);
  for (sf_count_t i = 0; i < got * channels; ++i) {
    const float v = std::clamp(scratch[static_cast<size_t>(i)], -1.0f, 1.0f);
    to[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
  }
  return got;
}

bool IsEightBit(int format) {
  const int sub = format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8;
}

}  // namespace

TRef<TAudioSample> TAudioSampleLoaderSndFile::TryLoad(const TRef<TStream>& stream) {
  TSource source{*stream, stream->Position()};
  if (source.base < 0) return nullptr;
  SF_VIRTUAL_IO io = {&FileLength, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, TCloseSndFile> file(sf_open_virtual(&io, SFM_READ, &info, &source));
  if (!file || source.failed || !IsKnownContainer(info.format)) return nullptr;
  if (info.channels < 1) return nullptr;
  if (info.channels > 2)
    throw TStreamFormatException(
        Str(std::to_string(info.channels) + " channels; sounds have one or two"));
  if (info.samplerate < MIN_SAMPLE_RATE || info.samplerate > MAX_SAMPLE_RATE)
    throw TStreamFormatException(Str("sample rate of " + std::to_string(info.samplerate) +
                                     " Hz, outside 1000 to 384000 Hz"));
  const bool floats = IsFloat(info.format);
  std::vector<float> scratch;
  const int channels = info.channels;
  const sf_count_t claimed = std::max<sf_count_t>(info.frames, 0);
  std::vector<std::unique_ptr<int16_t[]>> pieces;
  sf_count_t frames = 0;
  while (frames < claimed) {
    auto piece = std::make_unique<int16_t[]>(static_cast<size_t>(PIECE_FRAMES * channels));
    const sf_count_t want = std::min(PIECE_FRAMES, claimed - frames);
    const sf_count_t got = ReadFrames(file.get(), floats, piece.get(), want, channels, scratch);
    if (got < 0 || source.failed) return nullptr;
    if (got == 0) break;
    frames += got;
    pieces.push_back(std::move(piece));
    if (frames * 2 * channels > MAX_SAMPLE_BYTES)
      throw TStreamFormatException(Str("more than 1 GiB of decoded sound"));
    if (got < want) break;
  }
  if (source.failed || sf_error(file.get()) != SF_ERR_NO_ERROR) return nullptr;

  const bool eight = IsEightBit(info.format);
  const int32_t format = eight ? (channels == 1 ? AUDIOFMT_MONO_U8 : AUDIOFMT_STEREO_U8)
                               : (channels == 1 ? AUDIOFMT_MONO_S16_LE : AUDIOFMT_STEREO_S16_LE);
  TRef<TAudioSample> sample =
      AllocAudioSample(static_cast<int32_t>(frames), info.samplerate, format);
  uint8_t* to = sample->pcm;
  sf_count_t left = frames * channels;
  for (const auto& piece : pieces) {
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
