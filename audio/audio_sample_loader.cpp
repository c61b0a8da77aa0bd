/*
 * Turns a URL into a decoded sample by offering its stream to the registered loaders until one
 * returns a sample. Loaders link themselves in at the head when constructed. A stream error moves
 * the search on to the next loader, while other exceptions leave the function.
 */
#include "audio/audio_sample_loader.h"

#include <string>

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
  // Set up only after the null check, since it needs a real stream, and before the first throw, so
  // that the stream is closed then too.
  CloseOnExit closer(*stream);
  const int32_t start = stream->Position();
  if (start == -1) throw TRuntimeException(Str("Stream is not seekable"));
  TString refusal;
  for (auto loader = Head(); loader; loader = loader->Next()) {
    // The loader before may have read part of the stream, so each attempt goes back to the start.
    stream->SeekTo(start);
    TRef<TAudioSample> sample;
    try {
      sample = loader->TryLoad(stream);
    } catch (const TStreamFormatException& refused) {
      // The first refusal is kept; a later loader may still read the data, and then it is dropped
      // without a warning.
      if (refusal.empty()) refusal = refused.Message();
      sample = nullptr;
    } catch (const TStreamException&) {
      sample = nullptr;
    }
    if (sample) return sample;
  }
  // A loader that knew the format but refused the data says why; otherwise none read it.
  WarnLoadFailed("sound", url,
                 refusal.empty() ? std::string("not a sound the loaders read, or a damaged one")
                                 : StringToBytes(CutForMessage(refusal)));
  return nullptr;
}

TRef<TAudioSample> LoadAudioSampleFrom(const TString& url) {
  return LoadAudioSampleFrom(BoxString(url));
}
