#include "audio/music_stream.h"

#include <string>

#include "audio/audio_driver.h"
#include "audio/mixer/mix_channels.h"
#include "audio/mixer/music_feed.h"
#include "audio/music_stream_sound.h"
#include "audio/ogg_music_decoder.h"
#include "audio/sndfile_music_decoder.h"
#include "audio/sonvra_channel.h"
#include "audio/sonvra_driver.h"
#include "core/warning.h"

namespace {

// The file as music: Ogg Vorbis first, then the formats read through libsndfile. Null with the
// reason in why when it is none of them.
std::unique_ptr<sonvra::music_decoder> OpenMusicDecoder(const TRef<TObject>& url,
                                                        std::string& why) {
  std::unique_ptr<sonvra::music_decoder> decoder = sonvra::open_ogg_music(url, why);
  // A reason in why means the file did not open or is Ogg Vorbis of a shape that cannot be
  // streamed, so no other format is tried. An empty why goes on to libsndfile.
  if (decoder || !why.empty()) return decoder;
  decoder = sonvra::open_sndfile_music(url, why);
  if (!decoder && why.empty()) why = "not Ogg Vorbis, WAV, AIFF or FLAC, or a damaged file";
  return decoder;
}

}  // namespace

TMusicStream::TMusicStream() = default;

TMusicStream::~TMusicStream() = default;

TRef<TChannel> TMusicStream::StartOn(const TRef<TChannel>& channel) {
  return PlayOn(channel, 0);
}

TRef<TChannel> TMusicStream::PrepareOn(const TRef<TChannel>& channel) {
  return PlayOn(channel, 1);
}

TRef<TChannel> TMusicStream::PlayOn(const TRef<TChannel>& channel, int paused) {
  if (!CurrentAudioDriver().As<TSonvraAudioDriver>())
    return paused ? TSound::PrepareOn(channel) : TSound::StartOn(channel);
  TRef<TSonvraChannel> given;
  int32_t handle = 0;
  if (channel) {
    given = channel.As<TSonvraChannel>();
    if (!given) return nullptr;
    handle = given->LiveHandle();
  }
  // Asked before next_ is taken, so a start that fails here leaves the opened decoder for a later
  // one.
  const int window = sonvra::mx_stream_window_frames();
  if (window == 0) return nullptr;
  // Moving leaves next_ empty: the first start to get here uses the file opened ahead, and later
  // ones open it anew.
  std::unique_ptr<sonvra::music_decoder> decoder = std::move(next_);
  if (!decoder) {
    std::string why;
    decoder = OpenMusicDecoder(url_, why);
    if (!decoder) {
      WarnLoadFailed("music", url_, why);
      return nullptr;
    }
  }
  auto* feed = new sonvra::music_feed(std::move(decoder), (flags_ & SOUNDFLAG_LOOP) != 0, window);
  if (!feed->window) {
    delete feed;
    return nullptr;
  }
  // The first frames are decoded here, so that the voice finds sound from its first pass.
  feed->fill(sonvra::MUSIC_PREFILL_FRAMES);
  const int32_t result = sonvra::mx_play_stream(feed, paused, handle);
  if (result == 0) {
    delete feed;
    return nullptr;
  }
  // The queued voice keeps the window alive, so the feed gives up its own reference. Both steps
  // come before the hand-over, after which the decoder thread may free the feed and it must not be
  // touched here.
  sonvra::release_pcm_sample(feed->window);
  feed->owns_window = false;
  sonvra::hand_over_feed(feed);
  if (given && result == handle) return given;
  return TSonvraChannel::Wrap(result);
}

TRef<TMusicStream> TMusicStream::Open(const TRef<TObject>& url, int32_t flags) {
  // The driver starts now, as it does when a sound loads, so that the first start finds it.
  CurrentAudioDriver();
  std::string why;
  std::unique_ptr<sonvra::music_decoder> decoder = OpenMusicDecoder(url, why);
  if (!decoder) {
    WarnLoadFailed("music", url, why);
    return nullptr;
  }
  auto music = MakeRef<TMusicStream>();
  music->url_ = url;
  music->flags_ = flags;
  music->next_ = std::move(decoder);
  return music;
}

TRef<TSound> OpenMusicStream(const TRef<TObject>& url, int32_t flags) {
  return TMusicStream::Open(url, flags);
}

TRef<TSound> OpenMusicStream(const TString& url, int32_t flags) {
  return TMusicStream::Open(BoxString(url), flags);
}

int64_t MusicStreamUnderruns() {
  return sonvra::music_underruns();
}
