#pragma once

#include <cstdint>

#include "audio/channel.h"
#include "core/object.h"

// The sound loops.
constexpr int32_t SOUNDFLAG_LOOP = 1;

// Something loaded once and played many times. The base class plays nothing: starting it
// gives a channel that does nothing.
class TSound : public TObject {
 public:
  // Plays the sound on the channel, or on a new one when channel is null; the channel it plays
  // on, or null.
  virtual TRef<TChannel> StartOn(const TRef<TChannel>& channel);
  // The same, paused: the sound waits on the channel until it is continued.
  virtual TRef<TChannel> PrepareOn(const TRef<TChannel>& channel);

  // url is a TAudioSample or anything a sample loads from; the current driver makes the sound.
  // Null when no sample loads.
  static TRef<TSound> LoadFrom(const TRef<TObject>& url, int32_t flags);
};

TRef<TSound> LoadSoundFile(const TRef<TObject>& url, int32_t flags);
TRef<TSound> LoadSoundFile(const TString& url, int32_t flags);
// The sound's StartOn; channel may be null.
TRef<TChannel> PlaySoundOn(const TRef<TSound>& sound, const TRef<TChannel>& channel);
// The sound's PrepareOn; channel may be null.
TRef<TChannel> CueSoundOn(const TRef<TSound>& sound, const TRef<TChannel>& channel);
