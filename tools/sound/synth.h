#pragma once

#include <cstdint>
#include <vector>

// Small deterministic synthesis helpers for the game's sounds.

constexpr int kSampleRate = 44100;

// Interleaved float frames. Writes past the end wrap round to the start, so the tails of notes
// near the end of a loop sound at its beginning and the loop joins without a seam.
class LoopBuffer {
 public:
  LoopBuffer(int channels, int64_t frames);

  int Channels() const { return channels_; }
  int64_t Frames() const { return frames_; }
  void Add(int64_t frame, int channel, float value);
  float At(int64_t frame, int channel) const;
  // Adds a mono value to both sides; pan -1 is left, 0 centre, 1 right (equal power).
  void AddPanned(int64_t frame, float value, float pan);
  // Scales everything so that the largest magnitude becomes peak.
  void Normalise(float peak);
  const std::vector<float>& Samples() const { return samples_; }

 private:
  int channels_;
  int64_t frames_;
  std::vector<float> samples_;
};

double MidiFrequency(int note);

// Band-limited oscillators (polyBLEP) over a phase in [0, 1).
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  // Advances by one sample at the given frequency and returns the waveform value.
  float Saw(double frequency);
  float Pulse(double frequency, double duty);
  float Triangle(double frequency);
  float Sine(double frequency);

 private:
  double Advance(double frequency);
  double phase_;
};

// One-pole low-pass filter.
class LowPass {
 public:
  float Process(float input, double cutoffHz);

 private:
  float state_ = 0.0f;
};

// Deterministic white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next();

 private:
  uint32_t state_;
};

// Attack, exponential decay towards a sustain level, and a linear release after the note's
// length. Time and length are in seconds.
struct Envelope {
  double attack;
  double decay;  // time constant of the fall from 1 to sustain
  double sustain;
  double release;

  float At(double time, double length) const;
  double Tail() const { return release; }
};
