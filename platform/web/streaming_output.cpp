#include "platform/streaming_output.h"

// The streaming device mixes on a thread of its own, which a page without threads does not
// have; the mixer plays through the wave output, which is fed on the page's main thread.
std::unique_ptr<TStreamingOutput> TStreamingOutput::Create(uint32_t) {
  return nullptr;
}

bool StreamingOutputAvailable() {
  return false;
}
