#pragma once

#include "core/object.h"

// One place where a sound plays, with its own volume, pan, depth, speed and pause state. The
// base class does nothing and answers 0 throughout.
class TChannel : public TObject {
 public:
  // Stops the sound and gives the channel up.
  virtual int Halt();
  // Pauses (non-zero) or continues (0).
  virtual int SetHeld(int flag);
  // Volume, 1.0 = full.
  virtual int SetGain(float value);
  // Pan, -1.0 left to 1.0 right.
  virtual int SetBalance(float value);
  // Depth; negative inverts the phase of the right output.
  virtual int SetSpread(float value);
  // Playback speed, 1.0 = the sound's natural rate.
  virtual int SetSpeed(float value);
  // 1 while the sound plays and is not paused.
  virtual int IsActive();
};

int HaltChannel(const TRef<TChannel>& channel);
int ChannelActive(const TRef<TChannel>& channel);
int SetChannelGain(const TRef<TChannel>& channel, float value);
int SetChannelBalance(const TRef<TChannel>& channel, float value);
int SetChannelSpread(const TRef<TChannel>& channel, float value);
int SetChannelSpeed(const TRef<TChannel>& channel, float value);
int HoldChannel(const TRef<TChannel>& channel);
int ContinueChannel(const TRef<TChannel>& channel);
