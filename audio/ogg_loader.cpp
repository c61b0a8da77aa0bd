#include "audio/ogg_loader.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

// A Vorbis packet decodes to at most 4096 frames (half the largest block) and takes at least
// one byte, so a stream of n bytes cannot hold more frames than this many times n. A length
// beyond that is a damaged or hostile header, not something to allocate for.
constexpr int64_t MAX_FRAMES_PER_BYTE = 4096;
// Largest sample the loader makes.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t{1} << 30;

// What the decoder reads from. An exception from the stream never crosses the decoder: the
// callback reports failure and notes it, since the decoder takes a failed read for the end of
// the stream and would otherwise answer a short or empty length as if all were well.
struct TOggSource {
  TStream& stream;
  bool failed = false;
};

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  auto* from = static_cast<TOggSource*>(source);
  if (size == 0) return 0;
  const size_t wanted = std::min<size_t>(size * count, std::numeric_limits<int32_t>::max());
  try {
    const int32_t got = from->stream.ReadSome(buffer, static_cast<int32_t>(wanted));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
  } catch (...) {
    from->failed = true;
    return 0;
  }
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  auto* from = static_cast<TOggSource*>(source);
  TStream& stream = from->stream;
  // Stream positions are 32-bit: only the offset's low 32 bits count.
  const int64_t low = static_cast<int32_t>(offset);
  try {
    int64_t target = 0;
    switch (origin) {
      case SEEK_SET:
        target = low;
        break;
      case SEEK_CUR:
        target = stream.Position() + low;
        break;
      case SEEK_END:
        target = stream.Length() + low;
        break;
      default:
        return -1;
    }
    if (target < 0 || target > std::numeric_limits<int32_t>::max()) return -1;
    return stream.SeekTo(static_cast<int32_t>(target)) >= 0 ? 0 : -1;
  } catch (...) {
    from->failed = true;
    return -1;
  }
}

// The stream belongs to whoever asked for the load.
int CloseCallback(void*) {
  return 0;
}

long TellCallback(void* source) {
  auto* from = static_cast<TOggSource*>(source);
  try {
    return from->stream.Position();
  } catch (...) {
    from->failed = true;
    return -1;
  }
}

// An open decoder over a stream; closing it releases the decoder, never the stream.
class TOggDecoder {
 public:
  explicit TOggDecoder(TStream& stream) : source(TOggSource{stream}) {}

  // False when the stream is not Ogg Vorbis or is damaged.
  bool Open() {
    const ov_callbacks callbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    auto state = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(&source, state.get(), nullptr, 0, callbacks) < 0) return false;
    file_ = std::move(state);
    frames = ov_pcm_total(file_.get(), 0);
    if (const vorbis_info* info = ov_info(file_.get(), -1)) {
      channels = info->channels;
      rate = info->rate;
    }
    // Opening a chained stream leaves the decoder at the start of the last bitstream; the
    // first one is wanted.
    if (ov_seekable(file_.get()) && ov_pcm_tell(file_.get()) != 0 &&
        ov_pcm_seek(file_.get(), 0) != 0)
      return false;
    return true;
  }
  ~TOggDecoder() {
    if (file_) ov_clear(file_.get());
  }

  // Decodes exactly bytes bytes of 16-bit little-endian PCM into dst: 0, or -2 (error in the
  // first bitstream) or -1 (any other error, or the end of the stream came first).
  int Read(uint8_t* dst, int64_t bytes) {
    int bitstream = 0;
    while (bytes > 0) {
      const int ask = static_cast<int>(std::min<int64_t>(bytes, 1 << 20));
      const long n = ov_read(file_.get(), reinterpret_cast<char*>(dst), ask, 0, 2, 1, &bitstream);
      if (n < 0) return bitstream == 0 ? -2 : -1;
      if (n == 0) return -1;
      dst += n;
      bytes -= n;
    }
    return 0;
  }

  TOggSource source;
  int64_t frames = -1;
  int channels = 0;
  // As the header has it: up to 2^32 - 1, which an int32 cannot hold.
  long rate = 0;

 private:
  std::unique_ptr<OggVorbis_File> file_;
};

}  // namespace

TRef<TAudioSample> TAudioSampleLoaderOGG::TryLoad(const TRef<TStream>& stream) {
  TOggDecoder decoder(*stream);
  if (!decoder.Open() || decoder.source.failed) return nullptr;
  if (decoder.channels != 1 && decoder.channels != 2) return nullptr;
  if (decoder.frames < 0 || decoder.frames > std::numeric_limits<int32_t>::max()) return nullptr;
  if (decoder.rate < 1 || decoder.rate > std::numeric_limits<int32_t>::max()) return nullptr;
  const int64_t bytes = decoder.frames * 2 * decoder.channels;
  const int32_t length = stream->Length();
  if (bytes > MAX_SAMPLE_BYTES ||
      (length >= 0 && decoder.frames > MAX_FRAMES_PER_BYTE * int64_t{length}))
    return nullptr;
  const int32_t format = decoder.channels == 1 ? AUDIOFMT_MONO_S16_LE : AUDIOFMT_STEREO_S16_LE;
  TRef<TAudioSample> sample = AllocAudioSample(static_cast<int32_t>(decoder.frames),
                                               static_cast<int32_t>(decoder.rate), format);
  if (decoder.Read(sample->pcm, bytes) != 0 || decoder.source.failed) return nullptr;
  return sample;
}

void RegisterOggLoader() {
  MakeRef<TAudioSampleLoaderOGG>();
}
