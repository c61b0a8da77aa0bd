#pragma once

#include <cstdint>

#include "audio/channel.h"

// A channel of the mixer-backed driver: a handle of the mixer's channel interface, freed with
// the object. A handle from an earlier device opening is dead: the channel then does nothing.
class TSonvraChannel : public TChannel {
 public:
  ~TSonvraChannel() override;

  int Halt() override;
  int SetHeld(int flag) override;
  int SetGain(float value) override;
  int SetBalance(float value) override;
  int SetSpread(float value) override;
  int SetSpeed(float value) override;
  int IsActive() override;
  // Frames of its sound played so far.
  virtual int32_t FramesPlayed();

  static TRef<TSonvraChannel> Wrap(int32_t handle);

  // The handle while it belongs to the device that issued it, else 0.
  int32_t LiveHandle() const;

  int32_t handle = 0;

 private:
  uint32_t session_ = 0;
};
