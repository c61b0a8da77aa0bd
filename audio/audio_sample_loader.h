#pragma once

#include "audio/audio_sample.h"
#include "core/stream.h"

// A decoder of one kind of sound file. Constructing a loader links it at the head of the
// process-wide list, so the newest is asked first; loaders stay registered for good.
class TAudioSampleLoader : public TObject {
 public:
  TAudioSampleLoader();
  // The decoded sample, or null when the stream is not in this loader's format.
  virtual TRef<TAudioSample> TryLoad(const TRef<TStream>& stream) = 0;
  const TRef<TAudioSampleLoader>& Next() const { return next_; }

 private:
  TRef<TAudioSampleLoader> next_;
};

// The newest registered loader (null when none); follow Next() for the older ones.
TRef<TAudioSampleLoader> FirstAudioSampleLoader();

// Opens the URL and asks every loader, newest first, each from the same start offset; a stream
// error from a loader counts as "not mine". Null when the URL does not open or no loader reads
// it; a null comes with a warning naming the URL and why, which is the message of the
// TStreamFormatException of a loader that knew the format but refused the data. Raises "Stream is
// not seekable" for a stream without a position. The stream opened here is closed before returning,
// also when a loader's error passes through.
TRef<TAudioSample> LoadAudioSampleFrom(const TRef<TObject>& url);
TRef<TAudioSample> LoadAudioSampleFrom(const TString& url);
