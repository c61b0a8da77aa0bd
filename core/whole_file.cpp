/*
 * Reads and writes whole streams in one call: bytes, text or one encoded object. The string
 * overloads box the name and pass it to the object overloads, where the work is done; LoadText
 * decodes what LoadBytes returns. An opened stream is handed to CloseOnExit: the explicit Close on
 * the normal path lets a failing close reach the caller, while the destructor closes quietly when
 * an error is already on its way.
 */
#include <algorithm>
#include <limits>

#include "core/stream.h"
#include "core/warning.h"

namespace {

// Closes the stream when the helper returns or throws.
class CloseOnExit {
 public:
  explicit CloseOnExit(TRef<TStream> stream) : stream_(std::move(stream)) {}
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  ~CloseOnExit() {
    if (!stream_) return;
    try {
      stream_->CloseIO();
    } catch (...) {
      // Already leaving through an error; the first error is the one to report.
    }
  }
  // Empties the member before closing, so the destructor does not close again even if CloseIO
  // throws. Call it at most once, since the stream is gone afterwards.
  void Close() {
    auto stream = std::move(stream_);
    stream_ = nullptr;
    stream->CloseIO();
  }

 private:
  TRef<TStream> stream_;
};

// ReadSome takes its count as int32_t, so a larger request must be cut before the cast.
constexpr size_t kMaxChunk = std::numeric_limits<int32_t>::max();

}  // namespace

TByteArray LoadBytes(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) throw TStreamReadException();
  CloseOnExit closer(stream);
  // A stream that knows what is left is read into an array of that size at once; the array
  // still grows by half again if the stream turns out longer.
  size_t capacity = 1024;
  // With 5000 bytes left the array starts at 5000; with 300 left, or a negative position, it stays
  // at 1024.
  int32_t position = stream->Position();
  if (position >= 0 && stream->Length() > position)
    capacity = std::max<size_t>(capacity, static_cast<size_t>(stream->Length() - position));
  TByteArray bytes(capacity);
  size_t used = 0;
  while (!stream->AtEnd()) {
    // 1024 grows to 1536, then to 2304; the starting minimum keeps this from standing still at
    // zero.
    if (used == bytes.size()) bytes.resize(used * 3 / 2);
    auto n = stream->ReadSome(bytes.data() + used,
                              static_cast<int32_t>(std::min(bytes.size() - used, kMaxChunk)));
    // Ends the loop when the stream yields nothing although it does not report its end.
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  closer.Close();
  bytes.resize(used);
  return bytes;
}

TByteArray LoadBytes(const TString& url) {
  return LoadBytes(BoxString(url));
}

void SaveBytes(std::span<const uint8_t> bytes, const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForWriting(url);
  if (!stream) throw TStreamWriteException();
  CloseOnExit closer(stream);
  stream->WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
  closer.Close();
}

void SaveBytes(std::span<const uint8_t> bytes, const TString& url) {
  SaveBytes(bytes, BoxString(url));
}

TString LoadText(const TRef<TObject>& url) {
  TByteArray bytes = LoadBytes(url);
  return StringFromBytes(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TString LoadText(const TString& url) {
  return LoadText(BoxString(url));
}

// Only a TStreamException leads to the fallback; other errors pass through.
TString LoadText(const TRef<TObject>& url, const TString& fallback) {
  try {
    return LoadText(url);
  } catch (const TStreamException&) {
    return fallback;
  }
}

TString LoadText(const TString& url, const TString& fallback) {
  return LoadText(BoxString(url), fallback);
}

void SaveText(const TString& text, const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForWriting(url);
  if (!stream) throw TStreamWriteException();
  CloseOnExit closer(stream);
  std::string bytes = StringToBytes(text);
  stream->WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
  closer.Close();
}

void SaveText(const TString& text, const TString& url) {
  SaveText(text, BoxString(url));
}

// A URL that does not open gives a warning and null, while an error during decoding or closing
// reaches the caller.
TRef<TObject> LoadObjectFile(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    WarnLoadFailed("object file", url, WhyUrlDidNotOpen(url));
    return nullptr;
  }
  CloseOnExit closer(stream);
  TRef<TObject> object = stream->DecodeObject();
  closer.Close();
  return object;
}

TRef<TObject> LoadObjectFile(const TString& url) {
  return LoadObjectFile(BoxString(url));
}

void SaveObjectFile(const TRef<TObject>& object, const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForWriting(url);
  if (!stream) return;
  CloseOnExit closer(stream);
  stream->EncodeObject(object);
  closer.Close();
}

void SaveObjectFile(const TRef<TObject>& object, const TString& url) {
  SaveObjectFile(object, BoxString(url));
}
