#pragma once

#include <memory>

#include "audio/mixer/mixer.h"

namespace sonvra {

// An output device: owns a mixer and keeps the system's playback buffer filled by rendering it
// on a thread of its own. open answers 0 on success; close stops that thread before anything
// else touches the mixer, answers 0, and is safe on a device that never opened.
class audiodevice {
 public:
  audiodevice() = default;
  audiodevice(const audiodevice&) = delete;
  audiodevice& operator=(const audiodevice&) = delete;
  virtual ~audiodevice() = default;

  virtual int open() = 0;
  virtual int close() = 0;

  // Made by open; lives as long as the device.
  std::unique_ptr<sonvra::mixer> mixer;
};

}  // namespace sonvra
