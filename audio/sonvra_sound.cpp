#include "audio/sonvra_sound.h"

#include "audio/mixer/mix_channels.h"
#include "audio/sonvra_channel.h"

TSonvraSound::~TSonvraSound() {
  sonvra::mx_release_sample(mixSample);
}

TRef<TChannel> TSonvraSound::StartOn(const TRef<TChannel>& channel) {
  return PlayOn(channel, 0);
}

TRef<TChannel> TSonvraSound::PrepareOn(const TRef<TChannel>& channel) {
  return PlayOn(channel, 1);
}

TRef<TChannel> TSonvraSound::PlayOn(const TRef<TChannel>& channel, int paused) {
  TRef<TSonvraChannel> given;
  int32_t handle = 0;
  if (channel) {
    given = channel.As<TSonvraChannel>();
    if (!given) return nullptr;
    // A dead channel yields 0, the same as no channel given.
    handle = given->LiveHandle();
  }
  const int32_t result = sonvra::mx_play(mixSample, paused, handle);
  if (result == 0) return nullptr;
  // The caller's object is returned when its handle was used, because a second object for that
  // handle would free it twice. A dead channel has handle 0 here, so a new object is made.
  if (given && result == handle) return given;
  return TSonvraChannel::Wrap(result);
}

TRef<TSonvraSound> TSonvraSound::Wrap(sonvra::pcm_sample* mixSample, const TRef<TAudioSample>&) {
  auto sound = MakeRef<TSonvraSound>();
  sound->mixSample = mixSample;
  return sound;
}
