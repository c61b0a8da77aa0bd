#pragma once

#include <cstdint>
#include <memory>

// The sound output every audio device plays through: 44100 Hz, 2 channels, signed 16-bit
// little-endian samples.
constexpr int AUDIO_OUTPUT_RATE = 44100;
constexpr int AUDIO_OUTPUT_CHANNELS = 2;
constexpr int AUDIO_OUTPUT_FRAME_BYTES = 4;

// Where an open output takes its bytes from. FillAudio runs on the output's own thread, once
// per block the output is about to play, and must fill every byte.
class TAudioSource {
 public:
  virtual ~TAudioSource() = default;
  virtual void FillAudio(uint8_t* dst, int bytes) = 0;
};

// An open output. Once the destructor has returned the source is not called again.
class TAudioPlayback {
 public:
  virtual ~TAudioPlayback() = default;
};

// Opens the system's default output over source, which must outlive the playback, and starts
// it; null when there is no output to open.
std::unique_ptr<TAudioPlayback> OpenAudioPlayback(TAudioSource& source);

// Switches later opens to an in-memory output that plays only when PullHeadlessAudio asks it
// to: for tests, and for programs that must run without sound hardware.
void UseHeadlessAudioOutput();
bool IsHeadlessAudioOutput();
// Whether the headless output opens at all (it does unless told otherwise).
void SetHeadlessAudioAvailable(bool available);
// Plays bytes of the newest open headless output into dst, as the device's thread would; false,
// leaving dst alone, when none is open.
bool PullHeadlessAudio(uint8_t* dst, int bytes);

// Sees every block an output has just been given, on the output's thread; null removes it. For
// measuring when sound reaches the output.
using TAudioTap = void (*)(const uint8_t* data, int bytes, void* context);
void SetAudioTap(TAudioTap tap, void* context);
// Runs the tap, if any, over a block; called by the outputs.
void RunAudioTap(const uint8_t* data, int bytes);
