#pragma once

#include "audio/audio_sample.h"
#include "audio/mixer/pcm_sample.h"
#include "audio/sound.h"

// A sound of the mixer-backed driver: a mixer sample, played through the channel interface.
class TSonvraSound : public TSound {
 public:
  // Releases the mixer sample.
  ~TSonvraSound() override;
  // A channel given must be a TSonvraChannel; any other kind gives null.
  TRef<TChannel> StartOn(const TRef<TChannel>& channel) override;
  TRef<TChannel> PrepareOn(const TRef<TChannel>& channel) override;

  // Takes over the reference to mixSample; the sample it was made from is not kept.
  static TRef<TSonvraSound> Wrap(sonvra::pcm_sample* mixSample, const TRef<TAudioSample>& sample);

  sonvra::pcm_sample* mixSample = nullptr;

 private:
  TRef<TChannel> PlayOn(const TRef<TChannel>& channel, int paused);
};
