#include "audio/sonvra_channel.h"

#include "audio/mixer/mix_channels.h"
#include "audio/mixer/mix_sound.h"
#include "audio/sonvra_driver.h"

TSonvraChannel::~TSonvraChannel() {
  // A dead handle is not freed, since its number may now belong to another channel.
  if (const int32_t live = LiveHandle()) sonvra::mx_free_channel(live);
}

int32_t TSonvraChannel::LiveHandle() const {
  return session_ == MixerSession() ? handle : 0;
}

int TSonvraChannel::Halt() {
  sonvra::mx_stop_channel(LiveHandle());
  // Forgetting the handle makes later calls pass 0 and leaves the destructor nothing to free.
  handle = 0;
  return 0;
}

int TSonvraChannel::SetHeld(int flag) {
  return sonvra::mx_hold_channel(LiveHandle(), flag);
}

int TSonvraChannel::SetGain(float value) {
  return sonvra::mx_set_channel_gain(LiveHandle(), value);
}

int TSonvraChannel::SetBalance(float value) {
  return sonvra::mx_set_channel_balance(LiveHandle(), value);
}

int TSonvraChannel::SetSpread(float value) {
  return sonvra::mx_set_channel_spread(LiveHandle(), value);
}

int TSonvraChannel::SetSpeed(float value) {
  return sonvra::mx_set_channel_speed(LiveHandle(), value);
}

int TSonvraChannel::IsActive() {
  // A held channel counts as inactive, as does one with status 0.
  const int status = sonvra::mx_channel_status(LiveHandle());
  return status != 0 && (status & sonvra::SOUND_STOPPED) == 0 &&
                 (status & sonvra::SOUND_PAUSED) == 0
             ? 1
             : 0;
}

int32_t TSonvraChannel::FramesPlayed() {
  return sonvra::mx_channel_position(LiveHandle());
}

TRef<TSonvraChannel> TSonvraChannel::Wrap(int32_t handle) {
  auto channel = MakeRef<TSonvraChannel>();
  channel->handle = handle;
  // The session is read now, so handle must come from the device that is currently open.
  channel->session_ = MixerSession();
  return channel;
}
