#include "platform/streaming_output.h"

#include "platform/backends.h"

std::unique_ptr<TStreamingOutput> TStreamingOutput::Create(uint32_t bufferBytes) {
  return CreateStandInStreamingOutput(bufferBytes);
}

bool StreamingOutputAvailable() {
  return StandInStreamingOutputAvailable();
}
