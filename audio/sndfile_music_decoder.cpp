#include "audio/sndfile_music_decoder.h"

#include <vector>

#include "audio/sndfile_source.h"
#include "core/stream.h"
#include "core/warning.h"

namespace sonvra {

namespace {

constexpr int MIN_SAMPLE_RATE = 1000;
constexpr int MAX_SAMPLE_RATE = 384000;

class sndfile_music : public music_decoder {
 public:
  sndfile_music(TRef<TStream> stream, int32_t start)
      : stream_(std::move(stream)), source_{*stream_, start} {}
  ~sndfile_music() override {
    file_.reset();
    try {
      stream_->CloseIO();
    } catch (...) {
      // A stream that fails to close has nothing more to give.
    }
  }

  bool open() {
    file_ = OpenSndFile(source_, info_);
    return file_ && !source_.failed && IsSndFileContainer(info_.format);
  }

  int read(int16_t* dst, int frames) override {
    const int64_t got =
        ReadSndFileFrames(file_.get(), info_.format, dst, frames, channels, scratch_);
    if (got < 0 || source_.failed) return -1;
    if (got == 0 && sf_error(file_.get()) != SF_ERR_NO_ERROR) return -1;
    return static_cast<int>(got);
  }

  bool restart() override { return sf_seek(file_.get(), 0, SEEK_SET) == 0 && !source_.failed; }

  const SF_INFO& info() const { return info_; }

 private:
  TRef<TStream> stream_;
  TSndFileSource source_;
  SF_INFO info_{};
  TSndFileHandle file_;
  std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<music_decoder> open_sndfile_music(const TRef<TObject>& url, std::string& why) {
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
  if (start < 0) {
    stream->CloseIO();
    why = "a stream without a position, which a loop cannot go back in";
    return nullptr;
  }
  auto music = std::make_unique<sndfile_music>(stream, start);
  if (!music->open()) return nullptr;
  const SF_INFO& info = music->info();
  if (info.channels != 1 && info.channels != 2) {
    why = std::to_string(info.channels) + " channels; music has one or two";
    return nullptr;
  }
  if (info.samplerate < MIN_SAMPLE_RATE || info.samplerate > MAX_SAMPLE_RATE) {
    why = "sample rate of " + std::to_string(info.samplerate) + " Hz, outside 1000 to 384000 Hz";
    return nullptr;
  }
  music->channels = info.channels;
  music->rate = info.samplerate;
  return music;
}

}  // namespace sonvra
