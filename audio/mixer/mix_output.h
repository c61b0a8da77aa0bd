#pragma once

#include <cstdint>

namespace sonvra {

// Something with a speed, volume, pan and depth: the mixer itself or one of its voices.
// Fixed point throughout: speed 16.16 (65536 = natural), the others 4.12 (4096 = 1.0).
class output {
 public:
  virtual ~output() = default;

  virtual void set_speed(int32_t value) = 0;
  virtual void set_gain(int16_t value) = 0;
  virtual void set_balance(int16_t value) = 0;
  virtual void set_spread(int16_t value) = 0;
  // A non-zero argument asks for the requested (target) value, 0 for the one in effect.
  virtual int32_t speed(int target) const = 0;
  virtual int16_t gain(int target) const = 0;
  virtual int16_t balance(int target) const = 0;
  virtual int16_t spread(int target) const = 0;
  virtual int64_t frames_played() const = 0;
};

}  // namespace sonvra
