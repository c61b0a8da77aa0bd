/*
 * Synthesises the tune from chord and melody tables by adding one instrument after another into
 * stereo buffers exactly as long as the loop. Drums, bass and pads go straight into the output;
 * arpeggio and melody go into a separate send buffer, which reaches the output only through the
 * echo. Notes near the end write past the last frame while they die away, so the instruments
 * depend on LoopBuffer to take such frames. Levelling comes last, once everything is summed.
 */
#include "music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// At 44100 frames per second a sixteenth lasts 60 / 140 / 4 s, exactly 4725 frames, so note starts
// never drift. Another tempo or sample rate needs a new whole number here.
constexpr int64_t kStepFrames = 4725;  // a sixteenth note at 140 beats per minute
constexpr int kStepsPerBar = 16;
constexpr int kBars = 16;
constexpr double kStepSeconds = static_cast<double>(kStepFrames) / kSampleRate;

struct Chord {
  int bass;                // root, in the low register
  std::array<int, 3> pad;  // close voicing around middle C
  // Four rising notes, picked by the indexes 0 to 3 in kArpeggioOrder.
  std::array<int, 4> arpeggio;
};

constexpr Chord kAm{45, {57, 60, 64}, {69, 72, 76, 81}};
constexpr Chord kF{41, {57, 60, 65}, {65, 69, 72, 77}};
constexpr Chord kC{48, {55, 60, 64}, {67, 72, 76, 79}};
constexpr Chord kG{43, {55, 59, 62}, {67, 71, 74, 79}};
constexpr Chord kE{40, {56, 59, 64}, {68, 71, 76, 80}};
constexpr Chord kEm{40, {55, 59, 64}, {67, 71, 76, 79}};
constexpr Chord kDm{38, {57, 62, 65}, {69, 74, 77, 81}};

// One chord per bar. The last two bars stay on E, whose G sharp (56 in the pad) leads back to the
// A minor of bar 0 when the loop restarts.
constexpr std::array<Chord, kBars> kProgression{kAm, kF, kC,  kG,  kAm, kF, kG, kE,
                                                kF,  kG, kEm, kAm, kDm, kG, kE, kE};

// The melody as (note, length in eighths); note 0 is a rest. Eight eighths make a bar.
struct MelodyNote {
  int note;
  int eighths;
};

constexpr int kRest = 0;
// The lengths add up to 128 eighths, 16 bars of 8; the first bar is 2 + 1 + 1 + 2 + 1 + 1. Keep
// each bar at 8 when editing, or all later notes shift against the chords.
constexpr MelodyNote kMelody[] = {
    // Am, F, C, G
    {76, 2},
    {69, 1},
    {72, 1},
    {76, 2},
    {74, 1},
    {72, 1},
    {72, 3},
    {69, 1},
    {65, 2},
    {69, 2},
    {67, 2},
    {72, 1},
    {76, 1},
    {79, 2},
    {76, 2},
    {74, 4},
    {71, 2},
    {67, 2},
    // Am, F, G, E
    {76, 2},
    {69, 1},
    {72, 1},
    {76, 2},
    {81, 2},
    {79, 1},
    {77, 1},
    {76, 1},
    {74, 1},
    {72, 2},
    {69, 2},
    {71, 2},
    {74, 2},
    {79, 2},
    {77, 1},
    {74, 1},
    {76, 4},
    {68, 2},
    {71, 2},
    // F, G, Em, Am
    {81, 3},
    {79, 1},
    {77, 2},
    {72, 2},
    {79, 3},
    {77, 1},
    {74, 2},
    {71, 2},
    {76, 2},
    {79, 2},
    {83, 2},
    {79, 2},
    {81, 6},
    {76, 2},
    // Dm, G, E, E
    {77, 2},
    {76, 1},
    {74, 1},
    {69, 2},
    {74, 2},
    {79, 2},
    {77, 1},
    {76, 1},
    {74, 2},
    {71, 2},
    {68, 2},
    {71, 2},
    {76, 2},
    {80, 2},
    {83, 3},
    {81, 1},
    {80, 2},
    {kRest, 2},
};

// Bar 1, step 4 gives (16 + 4) * 4725 = 94500. Bar kBars, step 0 is one past the last frame,
// 1209600, and so serves as the loop's length.
int64_t StepFrame(int bar, int step) {
  return (static_cast<int64_t>(bar) * kStepsPerBar + step) * kStepFrames;
}

int64_t Frames(double seconds) {
  return static_cast<int64_t>(seconds * kSampleRate);
}

void Kick(LoopBuffer& out, int64_t start, float gain) {
  Oscillator body;
  Noise click(7);
  for (int64_t i = 0; i < Frames(0.35); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch falls from 155 Hz towards 45 Hz, passing about 85 Hz after 0.03 s, which makes the
    // thump; the noise, fading within a few milliseconds, only adds the tap at the front.
    const double frequency = 45.0 + 110.0 * std::exp(-t / 0.03);
    const float value = body.Sine(frequency) * static_cast<float>(std::exp(-t / 0.2)) +
                        0.15f * click.Next() * static_cast<float>(std::exp(-t / 0.002));
    out.AddPanned(start + i, gain * value, 0.0f);
  }
}

void Snare(LoopBuffer& out, int64_t start, float gain) {
  Oscillator tone;
  Noise noise(11);
  LowPass body, air;
  for (int64_t i = 0; i < Frames(0.3); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float n = noise.Next();
    // Both filters get the same noise, so the difference keeps roughly the band between 900 and
    // 6000 Hz.
    const float rattle = body.Process(n, 6000.0) - air.Process(n, 900.0);
    const float value =
        0.6f * tone.Sine(190.0 - 30.0 * t) * static_cast<float>(std::exp(-t / 0.05)) +
        rattle * static_cast<float>(std::exp(-t / 0.08));
    out.AddPanned(start + i, gain * value, 0.1f);
  }
}

void HiHat(LoopBuffer& out, int64_t start, float gain, double ring, uint32_t seed) {
  Noise noise(seed);
  LowPass low;
  // Five decay times bring the level down to exp(-5), under 1%: 0.09 s for a closed hat with ring
  // 0.018, 0.45 s for an open one with 0.09.
  for (int64_t i = 0; i < Frames(ring * 5.0); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float n = noise.Next();
    const float bright = n - low.Process(n, 7000.0);
    out.AddPanned(start + i, gain * bright * static_cast<float>(std::exp(-t / ring)), -0.3f);
  }
}

void Bass(LoopBuffer& out, int64_t start, int note, double length, float gain) {
  const Envelope envelope{0.004, 0.12, 0.5, 0.03};
  Oscillator saw, sub;
  LowPass filter;
  const double frequency = MidiFrequency(note);
  // Running on for Tail() beyond length leaves room for the envelope's fade after the note ends;
  // stopping at length would cut it off. Pad, Pluck and Lead do the same.
  for (int64_t i = 0; i < Frames(length + envelope.Tail()); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double cutoff = 250.0 + 1400.0 * std::exp(-t / 0.06);
    const float raw = 0.5f * saw.Saw(frequency) + sub.Triangle(frequency);
    out.AddPanned(start + i, gain * envelope.At(t, length) * filter.Process(raw, cutoff), 0.0f);
  }
}

void Pad(LoopBuffer& out, int64_t start, int note, double length, float gain) {
  const Envelope envelope{0.35, 1.0, 0.8, 0.7};
  // Relative offsets, not Hz: a 220 Hz note sounds at about 218.7, 220 and 221.4 Hz. The slow
  // beating between voices panned apart makes the pad wide.
  constexpr std::array<double, 3> kDetune{-0.006, 0.0, 0.0065};
  constexpr std::array<float, 3> kPan{-0.6f, 0.0f, 0.6f};
  const double frequency = MidiFrequency(note);
  for (size_t voice = 0; voice < kDetune.size(); ++voice) {
    Oscillator saw(0.31 * static_cast<double>(voice));
    LowPass filter, smooth;
    for (int64_t i = 0; i < Frames(length + envelope.Tail()); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const float raw = saw.Saw(frequency * (1.0 + kDetune[voice]));
      const float value = smooth.Process(filter.Process(raw, 1100.0), 2200.0);
      out.AddPanned(start + i, gain * envelope.At(t, length) * value, kPan[voice]);
    }
  }
}

void Pluck(LoopBuffer& out, int64_t start, int note, float gain, float pan) {
  const Envelope envelope{0.002, 0.09, 0.0, 0.05};
  Oscillator pulse;
  LowPass filter;
  const double frequency = MidiFrequency(note);
  const double length = 0.2;
  for (int64_t i = 0; i < Frames(length + envelope.Tail()); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float value =
        filter.Process(pulse.Pulse(frequency, 0.25), 900.0 + 3000.0 * std::exp(-t / 0.05));
    out.AddPanned(start + i, gain * envelope.At(t, length) * value, pan);
  }
}

void Lead(LoopBuffer& out, int64_t start, int note, double length, float gain) {
  const Envelope envelope{0.012, 0.25, 0.7, 0.09};
  Oscillator square, sine, vibrato;
  LowPass filter;
  const double frequency = MidiFrequency(note);
  for (int64_t i = 0; i < Frames(length + envelope.Tail()); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Vibrato fades in on held notes only.
    const double depth = t < 0.18 ? 0.0 : std::min(1.0, (t - 0.18) / 0.2) * 0.004;
    // Depth reaches its full 0.4% at 0.38 s, so a melody eighth (0.182 s) stays practically
    // straight while a quarter (0.396 s) just gets there.
    const double bent = frequency * (1.0 + depth * vibrato.Sine(5.5));
    const float raw = 0.45f * square.Pulse(bent, 0.5) + sine.Sine(bent);
    out.AddPanned(start + i, gain * envelope.At(t, length) * filter.Process(raw, 2600.0), 0.05f);
  }
}

// A dotted-eighth echo that bounces between the sides.
void AddEcho(LoopBuffer& out, const LoopBuffer& send) {
  const int64_t delay = 3 * kStepFrames;
  // Reads only send and writes only out, so the repeats never feed back into themselves. The first
  // and third repeats come from the opposite channel, the second from the same one. Early frames
  // ask for negative indexes, -14175 at i = 0, and count on At to fetch the end of the loop there.
  for (int64_t i = 0; i < out.Frames(); ++i) {
    for (int channel = 0; channel < 2; ++channel) {
      const float dry = send.At(i, channel);
      const float once = send.At(i - delay, 1 - channel);
      const float twice = send.At(i - 2 * delay, channel);
      const float thrice = send.At(i - 3 * delay, 1 - channel);
      out.Add(i, channel, dry + 0.32f * once + 0.14f * twice + 0.06f * thrice);
    }
  }
}

// Bars count from 0. Bars 0 to 3 have just kick and hats; from bar 4 on the snare joins, and odd
// bars get an extra kick on step 10.
void Drums(LoopBuffer& out, int bar) {
  const bool intro = bar < 4;
  for (int step = 0; step < kStepsPerBar; ++step) {
    const int64_t at = StepFrame(bar, step);
    if (step == 0 || step == 8 || (!intro && bar % 2 == 1 && step == 10)) Kick(out, at, 0.9f);
    if (!intro && (step == 4 || step == 12)) Snare(out, at, 0.45f);
    // A fill into the restart: steps 13, 14 and 15 of the last bar rise in gain through 0.20, 0.28
    // and 0.36.
    if (bar == kBars - 1 && step > 12)
      Snare(out, at, 0.12f + 0.08f * static_cast<float>(step - 12));
    if (step % 2 == 0) {
      const bool open = !intro && step == 14;
      HiHat(out, at, step % 4 == 2 ? 0.28f : 0.17f, open ? 0.09 : 0.018,
            100u + static_cast<uint32_t>(step));
    }
  }
}

}  // namespace

LoopBuffer MakeMusicLoop() {
  LoopBuffer out(2, StepFrame(kBars, 0));
  LoopBuffer send(2, out.Frames());
  constexpr std::array<int, 8> kBassOctaves{0, 0, 12, 0, 0, 12, 0, 12};
  constexpr std::array<int, 6> kArpeggioOrder{0, 1, 2, 3, 2, 1};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kProgression[static_cast<size_t>(bar)];
    Drums(out, bar);
    for (int eighth = 0; eighth < 8; ++eighth) {
      Bass(out, StepFrame(bar, 2 * eighth), chord.bass + kBassOctaves[static_cast<size_t>(eighth)],
           1.6 * kStepSeconds, 0.5f);
    }
    for (int note : chord.pad) Pad(out, StepFrame(bar, 0), note, 15.0 * kStepSeconds, 0.05f);
    for (int step = 0; step < kStepsPerBar; ++step) {
      // The six-step pattern runs on across bar lines: bar 1 starts at 16 % 6 = 4, so with
      // arpeggio note 2.
      const int index = kArpeggioOrder[static_cast<size_t>((bar * kStepsPerBar + step) % 6)];
      Pluck(send, StepFrame(bar, step), chord.arpeggio[static_cast<size_t>(index)], 0.09f,
            step % 2 == 0 ? -0.35f : 0.35f);
    }
  }
  int64_t at = 0;
  for (const MelodyNote& note : kMelody) {
    // Each note stops 0.3 of a step before its slot ends, so repeated notes stay distinct: a
    // quarter sounds for 3.7 of 4 steps. The position still advances by the full slot, for rests
    // too.
    const double length = (2.0 * note.eighths - 0.3) * kStepSeconds;
    if (note.note != kRest) Lead(send, at, note.note, length, 0.22f);
    at += 2 * note.eighths * kStepFrames;
  }
  // Must run once, after all plucks and leads are in send, since it also adds the dry signal.
  AddEcho(out, send);
  out.Normalise(0.6f);
  return out;
}
