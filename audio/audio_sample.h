#pragma once

#include <cstdint>

#include "audio/audio_sample_format.h"
#include "core/object.h"

// A block of uncompressed PCM frames in one of the sample formats, with its natural rate.
// Size and format never change once made; only the bytes at pcm do.
class TAudioSample : public TObject {
 public:
  TAudioSample() = default;
  TAudioSample(const TAudioSample&) = delete;
  TAudioSample& operator=(const TAudioSample&) = delete;
  // Frees pcm when the sample owns it (ownedBytes 0 or more).
  ~TAudioSample() override;

  // A new owned sample with the same frames.
  virtual TRef<TAudioSample> Duplicate();
  // A new owned sample with the frames converted to format; a format outside 1 to 6 (other
  // than a copy to the same format) raises "Unimplemented sample format conversion".
  virtual TRef<TAudioSample> ToFormat(int32_t format);

  // Uncleared memory for frames in format. Raises a TRuntimeException for a negative frame
  // count, a format outside the table, or more than 1 GiB of frames.
  static TRef<TAudioSample> Allocate(int32_t frames, int32_t rate, int32_t format);
  // Frames in memory the caller keeps (ownedBytes -1); nothing is copied or ever freed.
  static TRef<TAudioSample> WrapMemory(void* pcm, int32_t frames, int32_t rate, int32_t format);

  uint8_t* pcm = nullptr;
  int32_t frameCount = 0;
  int32_t sampleRate = 0;
  int32_t sampleFormat = 0;
  int32_t ownedBytes = 0;
};

TRef<TAudioSample> AllocAudioSample(int32_t frames, int32_t rate, int32_t format);
TRef<TAudioSample> WrapAudioSampleMemory(void* pcm, int32_t frames, int32_t rate, int32_t format);
