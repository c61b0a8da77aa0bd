/*
 * Each probe stores its answer, which StreamingOutputFound returns without probing again.
 */
#include "audio/output_probe.h"

#include "platform/streaming_output.h"

namespace {

bool found = false;

}  // namespace

void ProbeAudioOutput() {
  found = StreamingOutputAvailable();
}

bool StreamingOutputFound() {
  return found;
}
