#include "audio/ogg_music_decoder.h"

#include "audio/ogg_vorbis_reader.h"
#include "core/stream.h"
#include "core/warning.h"

namespace sonvra {

namespace {

constexpr int64_t MIN_SAMPLE_RATE = 1000;
constexpr int64_t MAX_SAMPLE_RATE = 384000;

class ogg_music : public music_decoder {
 public:
  ogg_music(TRef<TStream> stream, int32_t start) : stream_(std::move(stream)), start_(start) {}
  ~ogg_music() override {
    reader_.reset();
    try {
      stream_->CloseIO();
    } catch (...) {
      // A stream that fails to close has nothing more to give.
    }
  }

  bool open() {
    reader_ = std::make_unique<TOggVorbisReader>(*stream_);
    if (!reader_->Open()) return false;
    reader_->FollowChain();
    return true;
  }

  int read(int16_t* dst, int frames) override {
    const int32_t got = reader_->Read(reinterpret_cast<uint8_t*>(dst), frames * 2 * channels);
    return got < 0 ? -1 : got / (2 * channels);
  }

  bool restart() override {
    reader_.reset();
    try {
      if (stream_->SeekTo(start_) != start_) return false;
    } catch (...) {
      return false;
    }
    return open() && reader_->Channels() == channels && reader_->Rate() == rate;
  }

  TOggVorbisReader& reader() { return *reader_; }

 private:
  TRef<TStream> stream_;
  int32_t start_;
  std::unique_ptr<TOggVorbisReader> reader_;
};

}  // namespace

std::unique_ptr<music_decoder> open_ogg_music(const TRef<TObject>& url, std::string& why) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    why = WhyUrlDidNotOpen(url);
    return nullptr;
  }
  int32_t start = -1;
  try {
    start = stream->Position();
  } catch (...) {
    start = -1;
  }
  auto music = std::make_unique<ogg_music>(stream, start);
  if (start < 0) {
    why = "a stream without a position, which a loop cannot go back in";
    return nullptr;
  }
  if (!music->open()) return nullptr;
  const int channels = music->reader().Channels();
  const int64_t rate = music->reader().Rate();
  if (channels != 1 && channels != 2) {
    why = std::to_string(channels) + " channels; music has one or two";
    return nullptr;
  }
  if (rate < MIN_SAMPLE_RATE || rate > MAX_SAMPLE_RATE) {
    why = "sample rate of " + std::to_string(rate) + " Hz, outside 1000 to 384000 Hz";
    return nullptr;
  }
  music->channels = channels;
  music->rate = static_cast<int>(rate);
  return music;
}

}  // namespace sonvra
