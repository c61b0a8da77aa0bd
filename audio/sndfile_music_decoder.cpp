/*
 * Streams music through libsndfile for the music player. open_sndfile_music opens the stream, lets
 * the decoder recognise the file, checks channels and rate, and only then sets the public channels
 * field that read passes on. A stream failure noted in source_ comes out as -1 from read or false
 * from restart.
 */
#include "audio/sndfile_music_decoder.h"

#include <vector>

#include "audio/music_file.h"
#include "audio/sndfile_source.h"

namespace sonvra {

namespace {

class sndfile_music : public music_decoder {
 public:
  sndfile_music(TRef<TStream> stream, int32_t start)
      : stream_(std::move(stream)), source_{*stream_, start} {}
  ~sndfile_music() override {
    // The file closes before the stream because sf_close may still call into it; left to member
    // destruction, it would close after close_music_file.
    file_.reset();
    close_music_file(*stream_);
  }

  bool open() {
    file_ = OpenSndFile(source_, info_);
    return file_ && !source_.failed && IsSndFileContainer(info_.format);
  }

  int read(int16_t* dst, int frames) override {
    const int64_t got =
        ReadSndFileFrames(file_.get(), info_.format, dst, frames, channels, scratch_);
    if (got < 0 || source_.failed) return -1;
    // No frames counts as the end of the music only when the library reports no error.
    if (got == 0 && sf_error(file_.get()) != SF_ERR_NO_ERROR) return -1;
    return static_cast<int>(got);
  }

  bool restart() override { return sf_seek(file_.get(), 0, SEEK_SET) == 0 && !source_.failed; }

  const SF_INFO& info() const { return info_; }

 private:
  TRef<TStream> stream_;
  // libsndfile holds a pointer to this member while file_ is open, so the object must not move. It
  // refers to *stream_, which must therefore stay declared first.
  TSndFileSource source_;
  SF_INFO info_{};
  TSndFileHandle file_;
  std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<music_decoder> open_sndfile_music(const TRef<TObject>& url, std::string& why) {
  int32_t start = -1;
  TRef<TStream> stream = open_music_file(url, start, why);
  if (!stream) return nullptr;
  // From here the decoder's destructor closes the music file, so the early returns below need no
  // cleanup.
  auto music = std::make_unique<sndfile_music>(stream, start);
  if (!music->open()) return nullptr;
  const SF_INFO& info = music->info();
  if (!music_shape_fits(info.channels, info.samplerate, why)) return nullptr;
  music->channels = info.channels;
  music->rate = info.samplerate;
  return music;
}

}  // namespace sonvra
