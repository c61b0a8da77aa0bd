/*
 * Streams Ogg Vorbis as music through a TOggVorbisReader over an open stream. The reader only goes
 * forward, so a restart drops it, seeks the stream back to start_ and builds a new one that
 * follows the chain again.
 */
#include "audio/ogg_music_decoder.h"

#include "audio/music_file.h"
#include "audio/ogg_vorbis_reader.h"

namespace sonvra {

namespace {

class ogg_music : public music_decoder {
 public:
  ogg_music(TRef<TStream> stream, int32_t start) : stream_(std::move(stream)), start_(start) {}
  ~ogg_music() override {
    // The reader refers to the stream, so it goes before the stream is closed.
    reader_.reset();
    close_music_file(*stream_);
  }

  bool open() {
    reader_ = std::make_unique<TOggVorbisReader>(*stream_);
    if (!reader_->Open()) return false;
    reader_->FollowChain();
    return true;
  }

  int read(int16_t* dst, int frames) override {
    // The reader counts in bytes: 1,024 stereo frames ask for 4,096.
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
  int32_t start = -1;
  TRef<TStream> stream = open_music_file(url, start, why);
  if (!stream) return nullptr;
  auto music = std::make_unique<ogg_music>(stream, start);
  // Leaves why empty, which tells the caller to try other formats; the destructor closes the
  // stream.
  if (!music->open()) return nullptr;
  const int channels = music->reader().Channels();
  const int64_t rate = music->reader().Rate();
  if (!music_shape_fits(channels, rate, why)) return nullptr;
  music->channels = channels;
  music->rate = static_cast<int>(rate);
  return music;
}

}  // namespace sonvra
