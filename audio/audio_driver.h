#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_sample.h"
#include "core/object.h"

class TSound;
class TChannel;

// Makes sounds and channels. The base class is the silent driver "Null": it starts, and what
// it makes plays nothing. Constructing a driver links it at the head of the process-wide
// list, so the newest is found first; drivers stay registered for good.
class TAudioDriver : public TObject {
 public:
  TAudioDriver();

  virtual TString DriverName();
  // Non-zero when the driver started.
  virtual int Start();
  virtual int Stop();
  virtual TRef<TSound> MakeSound(const TRef<TAudioSample>& sample, int32_t flags);
  virtual TRef<TChannel> ReserveChannel();

  const TRef<TAudioDriver>& Next() const { return next_; }

 private:
  TRef<TAudioDriver> next_;
};

// The newest registered driver (null when none); follow Next() for the older ones.
TRef<TAudioDriver> FirstAudioDriver();

// Makes the silent driver, once; the audio module does this before any other driver exists.
void CreateSilentAudioDriver();

// Names of the registered drivers, newest first, at most 100.
std::vector<TString> ListAudioDrivers();
// 1 when a registered driver has the name (ASCII case ignored), else 0.
int HasAudioDriver(const TString& name);
// Stops the current driver and starts the named one (ASCII case ignored): 1 when it started,
// else 0 with the silent driver current.
int SelectAudioDriver(const TString& name);
// The current driver; on first use "Sonvra", or "Null" when that does not start.
TRef<TAudioDriver> CurrentAudioDriver();
// Stops the current driver and forgets it; runs at program exit.
void ShutdownAudioDriver();
// A channel of the current driver.
TRef<TChannel> ReserveChannel();
