#include "platform/streaming_output.h"

#include "platform/backends.h"
#include "platform/windows/sound_outputs.h"

std::unique_ptr<TStreamingOutput> TStreamingOutput::Create(uint32_t bufferBytes) {
  if (UseStandInSoundOutputs()) return CreateStandInStreamingOutput(bufferBytes);
  return CreateDirectSoundOutput(bufferBytes);
}

bool StreamingOutputAvailable() {
  if (UseStandInSoundOutputs()) return StandInStreamingOutputAvailable();
  return DirectSoundAvailable();
}
