#include "audio/channel.h"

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

int TChannel::IsActive() {
  return 0;
}

int HaltChannel(const TRef<TChannel>& channel) {
  return channel->Halt();
}

int ChannelActive(const TRef<TChannel>& channel) {
  return channel->IsActive();
}

int SetChannelGain(const TRef<TChannel>& channel, float value) {
  return channel->SetGain(value);
}

int SetChannelBalance(const TRef<TChannel>& channel, float value) {
  return channel->SetBalance(value);
}

int SetChannelSpread(const TRef<TChannel>& channel, float value) {
  return channel->SetSpread(value);
}

int SetChannelSpeed(const TRef<TChannel>& channel, float value) {
  return channel->SetSpeed(value);
}

int HoldChannel(const TRef<TChannel>& channel) {
  return channel->SetHeld(1);
}

int ContinueChannel(const TRef<TChannel>& channel) {
  return channel->SetHeld(0);
}
