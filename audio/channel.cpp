/*
 * Gives channels a silent default behaviour and offers free functions that forward to a channel's
 * virtual methods. Each function passes its reference through NeedObject, with the function and
 * parameter names, before making the call.
 */
#include "audio/channel.h"

#include "core/null_argument.h"

int TChannel::Halt() {
  return 0;
}

int TChannel::SetHeld(int) {
  return 0;
}

int TChannel::SetGain(float) {
  return 0;
}

int TChannel::SetBalance(float) {
  return 0;
}

int TChannel::SetSpread(float) {
  return 0;
}

int TChannel::SetSpeed(float) {
  return 0;
}

// A silent channel is never active, so code that waits for its sound to end goes on at once.
int TChannel::IsActive() {
  return 0;
}

int HaltChannel(const TRef<TChannel>& channel) {
  return NeedObject(channel, "HaltChannel", "channel").Halt();
}

int ChannelActive(const TRef<TChannel>& channel) {
  return NeedObject(channel, "ChannelActive", "channel").IsActive();
}

int SetChannelGain(const TRef<TChannel>& channel, float value) {
  return NeedObject(channel, "SetChannelGain", "channel").SetGain(value);
}

int SetChannelBalance(const TRef<TChannel>& channel, float value) {
  return NeedObject(channel, "SetChannelBalance", "channel").SetBalance(value);
}

int SetChannelSpread(const TRef<TChannel>& channel, float value) {
  return NeedObject(channel, "SetChannelSpread", "channel").SetSpread(value);
}

int SetChannelSpeed(const TRef<TChannel>& channel, float value) {
  return NeedObject(channel, "SetChannelSpeed", "channel").SetSpeed(value);
}

int HoldChannel(const TRef<TChannel>& channel) {
  // Holding and continuing share one virtual method, told apart by the flag, so a derived channel
  // overrides only SetHeld.
  return NeedObject(channel, "HoldChannel", "channel").SetHeld(1);
}

int ContinueChannel(const TRef<TChannel>& channel) {
  return NeedObject(channel, "ContinueChannel", "channel").SetHeld(0);
}
