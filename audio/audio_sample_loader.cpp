#include "audio/audio_sample_loader.h"

#include "core/exceptions.h"
#include "core/warning.h"

namespace {

TRef<TAudioSampleLoader>& Head() {
  static TRef<TAudioSampleLoader> head;
  return head;
}

// Closes the stream however the load ends.
class CloseOnExit {
 public:
  explicit CloseOnExit(TStream& stream) : stream_(stream) {}
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  ~CloseOnExit() { stream_.CloseIO(); }

 private:
  TStream& stream_;
};

}  // namespace

TAudioSampleLoader::TAudioSampleLoader() : next_(Head()) {
  Head() = TRef<TAudioSampleLoader>(this);
}

TRef<TAudioSampleLoader> FirstAudioSampleLoader() {
  return Head();
}

TRef<TAudioSample> LoadAudioSampleFrom(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    WarnLoadFailed("sound", url, WhyUrlDidNotOpen(url));
    return nullptr;
  }
  CloseOnExit closer(*stream);
  const int32_t start = stream->Position();
  if (start == -1) throw TRuntimeException(Str("Stream is not seekable"));
  for (auto loader = Head(); loader; loader = loader->Next()) {
    stream->SeekTo(start);
    TRef<TAudioSample> sample;
    try {
      sample = loader->TryLoad(stream);
    } catch (const TStreamException&) {
      sample = nullptr;
    }
    if (sample) return sample;
  }
  WarnLoadFailed("sound", url, "not a sound the loaders read, or a damaged one");
  return nullptr;
}

TRef<TAudioSample> LoadAudioSampleFrom(const TString& url) {
  return LoadAudioSampleFrom(BoxString(url));
}
