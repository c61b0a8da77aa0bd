/*
 * Turns phase, noise and filter state into samples one at a time and sums them into a circular
 * buffer. Oscillators, filters and noise advance on every call, so each voice needs its own
 * instance, called once per sample in order; envelopes depend only on the time passed in. Sums are
 * not clipped, so normalising belongs after the last addition.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

LoopBuffer::LoopBuffer(int channels, int64_t frames)
    : channels_(channels), frames_(frames), samples_(static_cast<size_t>(channels * frames)) {}

void LoopBuffer::Add(int64_t frame, int channel, float value) {
  // The second modulo handles negative frames, since % keeps the sign: with 100 frames, -1 gives
  // 99 and 100 gives 0.
  const int64_t at = ((frame % frames_) + frames_) % frames_;
  samples_[static_cast<size_t>(at * channels_ + channel)] += value;
}

float LoopBuffer::At(int64_t frame, int channel) const {
  const int64_t at = ((frame % frames_) + frames_) % frames_;
  return samples_[static_cast<size_t>(at * channels_ + channel)];
}

void LoopBuffer::AddPanned(int64_t frame, float value, float pan) {
  if (channels_ == 1) {
    Add(frame, 0, value);
    return;
  }
  // Pan -1 to 1 maps to 0 to a quarter turn. The root-two factor gives both sides gain 1 at the
  // centre, but about 1.41 on one side when hard-panned.
  const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
  Add(frame, 0, value * static_cast<float>(std::cos(angle) * std::numbers::sqrt2));
  Add(frame, 1, value * static_cast<float>(std::sin(angle) * std::numbers::sqrt2));
}

void LoopBuffer::Normalise(float peak) {
  float largest = 0.0f;
  for (float s : samples_) largest = std::max(largest, std::fabs(s));
  // A silent buffer stays silent instead of being divided by zero.
  if (largest == 0.0f) return;
  const float scale = peak / largest;
  for (float& s : samples_) s *= scale;
}

double MidiFrequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

namespace {

// Smooths the step of a discontinuity that lies within one sample of the phase wrap.
double PolyBlep(double t, double dt) {
  // The correction runs from -1 at the wrap to 0 one sample later, and from 0 to 1 just before it,
  // so a jump passes through its midpoint.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::Advance(double frequency) {
  const double phase = phase_;
  phase_ += frequency / kSampleRate;
  phase_ -= std::floor(phase_);
  return phase;
}

float Oscillator::Saw(double frequency) {
  const double dt = frequency / kSampleRate;
  const double t = Advance(frequency);
  return static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, dt));
}

float Oscillator::Pulse(double frequency, double duty) {
  const double dt = frequency / kSampleRate;
  const double t = Advance(frequency);
  double value = t < duty ? 1.0 : -1.0;
  value += PolyBlep(t, dt);
  // Shifts the phase so that the falling edge at duty also lies at the wrap PolyBlep expects.
  double falling = t - duty;
  falling -= std::floor(falling);
  value -= PolyBlep(falling, dt);
  // Removes the offset of an uneven duty cycle, which would otherwise thump at note edges.
  return static_cast<float>(value - (2.0 * duty - 1.0));
}

// Its harmonics fall with the square of their number, so the plain shape hardly aliases.
float Oscillator::Triangle(double frequency) {
  return static_cast<float>(4.0 * std::fabs(Advance(frequency) - 0.5) - 1.0);
}

float Oscillator::Sine(double frequency) {
  return static_cast<float>(std::sin(2.0 * std::numbers::pi * Advance(frequency)));
}

float LowPass::Process(float input, double cutoffHz) {
  const double coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate);
  state_ += static_cast<float>(coefficient) * (input - state_);
  return state_;
}

float Noise::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so rounding can't reach 1.
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

float Envelope::At(double time, double length) const {
  if (time < 0.0) return 0.0f;
  auto held = [this](double t) {
    if (t < attack) return t / attack;
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
  };
  if (time < length) return static_cast<float>(held(time));
  const double fade = 1.0 - (time - length) / release;
  // Fades from the level reached at length, so a note shorter than its attack doesn't jump.
  return fade <= 0.0 ? 0.0f : static_cast<float>(held(length) * fade);
}
