#include "hit_sounds.h"

#include <cmath>

namespace {

int64_t Frames(double seconds) {
  return static_cast<int64_t>(seconds * kSampleRate);
}

// A bell-like tone: a sine with a soft octave and twelfth above it, struck and left to ring.
void Chime(LoopBuffer& out, double start, double frequency, double ring, float gain) {
  Oscillator fundamental, octave, twelfth;
  const int64_t first = Frames(start);
  const int64_t count = out.Frames() - first;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = t < 0.002 ? t / 0.002 : 1.0;
    const float tone =
        fundamental.Sine(frequency) + 0.35f * octave.Sine(2.0 * frequency) +
        0.12f * twelfth.Sine(3.0 * frequency) * static_cast<float>(std::exp(-t / 0.02));
    const double fadeOut = static_cast<double>(count - i) / static_cast<double>(Frames(0.01));
    const double level = attack * std::exp(-t / ring) * (fadeOut < 1.0 ? fadeOut : 1.0);
    out.Add(first + i, 0, gain * static_cast<float>(level) * tone);
  }
}

}  // namespace

LoopBuffer MakeBlip() {
  LoopBuffer out(1, Frames(0.16));
  Chime(out, 0.0, MidiFrequency(84), 0.03, 0.6f);   // C6
  Chime(out, 0.04, MidiFrequency(91), 0.05, 0.8f);  // G6
  out.Normalise(0.7f);
  return out;
}

LoopBuffer MakeBuzz() {
  const double length = 0.26;
  LoopBuffer out(1, Frames(length));
  Oscillator low, high;
  LowPass tone;
  const Envelope envelope{0.004, 0.08, 0.55, 0.06};
  for (int64_t i = 0; i < out.Frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Two slightly detuned saws sliding down a fourth beat against each other: a rough "nope".
    const double frequency = 147.0 * std::pow(0.75, t / (length - 0.06));
    const float raw = low.Saw(frequency) + 0.8f * high.Pulse(frequency * 1.012, 0.3);
    const float filtered = tone.Process(raw, 1400.0 - 2400.0 * t);
    out.Add(i, 0, filtered * envelope.At(t, length - 0.06));
  }
  out.Normalise(0.55f);
  return out;
}
