#pragma once

#include <cstdint>
#include <memory>

#include "audio/sound.h"

namespace sonvra {
class music_decoder;
}

// The sound OpenMusicStream answers. Internal to the audio layer: no public header includes
// this one, so a game sees the TSound it plays and none of the decoder behind it. How the music
// plays is told at OpenMusicStream in audio/music_stream.h.
class TMusicStream : public TSound {
 public:
  TMusicStream();
  ~TMusicStream() override;
  // A channel given must be one of the mixer-backed driver; any other kind gives null. Null too
  // when the file no longer opens. Under a driver without a mixer, a channel that does nothing.
  TRef<TChannel> StartOn(const TRef<TChannel>& channel) override;
  TRef<TChannel> PrepareOn(const TRef<TChannel>& channel) override;

  // Null, with a warning naming the url and why, when it does not open as music.
  static TRef<TMusicStream> Open(const TRef<TObject>& url, int32_t flags);

 private:
  TRef<TChannel> PlayOn(const TRef<TChannel>& channel, int paused);

  TRef<TObject> url_;
  int32_t flags_ = 0;
  // The file opened ahead for the next start.
  std::unique_ptr<sonvra::music_decoder> next_;
};
