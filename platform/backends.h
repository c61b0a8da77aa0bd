#pragma once

// For platform/ sources only: the implementations behind the platform's interfaces, each made
// by a factory declared here once. Both the file that chooses a backend and the file that
// implements it include this header, so a signature that drifts fails to compile instead of to
// link. The choices: window.cpp (window system), audio_playback.cpp, gamepad_source.cpp, and
// wave_output.cpp and streaming_output.cpp of linux/ or windows/.

#include <cstdint>
#include <memory>

#include "platform/audio_playback.h"
#include "platform/gamepad_source.h"
#include "platform/streaming_output.h"
#include "platform/wave_output.h"
#include "platform/window_system.h"

// window_system_sdl.cpp: real windows through SDL's video. window_system_headless.cpp: windows
// and the pointer kept in memory.
std::unique_ptr<TWindowSystem> MakeSdlWindowSystem();
std::unique_ptr<TWindowSystem> MakeHeadlessWindowSystem();

// audio_playback_sdl.cpp: SDL's default output, with a warning once when it does not open.
// audio_playback_headless.cpp: an output that plays only when PullHeadlessAudio asks. Null when
// the output does not open.
std::unique_ptr<TAudioPlayback> OpenSdlAudioPlayback(TAudioSource& source);
std::unique_ptr<TAudioPlayback> OpenHeadlessAudioPlayback(TAudioSource& source);

// gamepad_source_sdl.cpp: SDL's game controllers. gamepad_source_headless.cpp: only what
// PostHeadlessGamepadReport gives it. One of each for the process, never destroyed.
TGamepadSource& SdlGamepadSource();
TGamepadSource& HeadlessGamepadSource();

// wave_output_stand_in.cpp and streaming_output_stand_in.cpp: the outputs played through
// OpenAudioPlayback (SDL, or the headless output): what Linux has, and what Windows uses under
// the headless output or an SDL output named by SDL_AUDIODRIVER. Null when that output does not
// open or the size is not usable.
std::unique_ptr<TWaveOutput> OpenStandInWaveOutput();
std::unique_ptr<TStreamingOutput> CreateStandInStreamingOutput(uint32_t bufferBytes);
// Whether a stand-in opens: opens one and closes it again.
bool StandInStreamingOutputAvailable();

// Buffers larger than this are of no use for streaming and would only be a large allocation;
// every streaming output refuses them.
constexpr uint32_t MAX_STREAMING_BUFFER_BYTES = 1u << 24;

#ifdef _WIN32
// windows/wave_output_winmm.cpp: the system's wave-out device. Null, with a warning once, when
// it does not open.
std::unique_ptr<TWaveOutput> OpenWinmmWaveOutput();
// windows/streaming_output_direct_sound.cpp: a DirectSound buffer. Null when DirectSound is
// missing or the size is not usable, with a warning once when the device refuses.
std::unique_ptr<TStreamingOutput> CreateDirectSoundOutput(uint32_t bufferBytes);
// Whether DirectSound's library loads and offers its entry point.
bool DirectSoundAvailable();
#endif
