#pragma once

#include <cstdint>

#include "audio/audio_driver.h"

// Device modes of the mixer-backed driver.
constexpr int32_t SONVRA_WAVE_OUTPUT = 0;
constexpr int32_t SONVRA_STREAMING_OUTPUT = 1;
// The wave output, or the streaming output when the wave output does not open.
constexpr int32_t SONVRA_ANY_OUTPUT = -1;

// The driver that plays through the software mixer on an output device. Each start opens a new
// device; stopping closes it.
class TSonvraAudioDriver : public TAudioDriver {
 public:
  TString DriverName() override { return driverName; }
  int Start() override;
  int Stop() override;
  TRef<TSound> MakeSound(const TRef<TAudioSample>& sample, int32_t flags) override;
  TRef<TChannel> ReserveChannel() override;

  // Constructs (and so registers) a driver with that name and device mode.
  static TRef<TSonvraAudioDriver> Create(const TString& name, int32_t mode);

  TString driverName;
  int32_t deviceMode = 0;
};

// Counts the device openings and closings of mixer-backed drivers. A channel handle belongs to
// the opening it was issued in; a later one may issue the same number to another channel.
uint32_t MixerSession();

// Registers the mixer-backed drivers, newest last: "Sonvra DirectSound" when a streaming output
// exists, then "Sonvra Multimedia" and "Sonvra".
void RegisterSonvraDrivers(bool streamingOutput);
