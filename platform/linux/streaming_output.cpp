#include "platform/streaming_output.h"

#include "platform/stand_in_streaming_output.h"

std::unique_ptr<TStreamingOutput> TStreamingOutput::Create(uint32_t bufferBytes) {
  return CreateStandInStreamingOutput(bufferBytes);
}

bool StreamingOutputAvailable() {
  return StandInStreamingOutputAvailable();
}
