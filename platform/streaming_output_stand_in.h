#pragma once

#include <cstdint>
#include <memory>

#include "platform/streaming_output.h"

// Buffers larger than this are of no use for streaming and would only be a large allocation.
constexpr uint32_t MAX_STREAMING_BUFFER_BYTES = 1u << 24;

// The streaming output played through OpenAudioPlayback (SDL, or the headless output): what
// Linux has, and what Windows uses under the headless output. Null when that output does not
// open or the size is not usable.
std::unique_ptr<TStreamingOutput> CreateStandInStreamingOutput(uint32_t bufferBytes);
// Whether a stand-in opens: opens one and closes it again.
bool StandInStreamingOutputAvailable();
